# Two asteroids grinding into each other. It is played on every physics step a hard contact
# lasts, so it is short and quiet: overlapping copies blur into a rumble instead of piling up.
render() {
  gen "$WORK/crunch.wav" synth 0.16 brownnoise lowpass 1400 tremolo 38 70 fade l 0.002 0.16 0.15
  gen "$WORK/thud.wav" synth 0.16 sine 90:50 fade l 0.002 0.16 0.15
  gen "$WORK/grit.wav" synth 0.06 whitenoise bandpass 1800 1.5q fade l 0 0.06 0.055
  mix "$1" 0.5 "$WORK/crunch.wav" 0.4 "$WORK/thud.wav" 0.12 "$WORK/grit.wav"
}
peak_db=-10
