# Paging to the next or previous world: a soft swoosh with a rising sparkle.
render() {
  gen "$WORK/air.wav" synth 0.55 pinknoise lowpass 2600 highpass 250 \
    flanger 0 6 -40 80 2 sine 25 lin fade h 0.22 0.55 0.3
  gen "$WORK/sparkle.wav" synth 0.5 sine 660:1320 sine mix 990:1980 fade h 0.15 0.5 0.3
  mix "$WORK/mix.wav" 0.6 "$WORK/air.wav" 0.18 "$WORK/sparkle.wav"
  fx "$WORK/mix.wav" "$1" reverb 40 50 50 100 0 -6
}
peak_db=-6
