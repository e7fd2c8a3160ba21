# An alien's detection field firing its wave: an electric "vwoom" that swells out and fades as
# the ring spreads (about a second and a half a cycle).
render() {
  gen "$WORK/hum.wav" synth 1.2 saw 110 saw mix 110.8 sine mix 220 lowpass 1200 tremolo 9 50 \
    phaser 0.8 0.74 3 0.4 0.6 -t fade h 0.06 1.2 0.8
  gen "$WORK/sweep.wav" synth 1.2 sine 300:1500 sine mix 450:2250 tremolo 18 60 fade h 0.1 1.2 0.9
  gen "$WORK/fizz.wav" synth 1.2 whitenoise bandpass 4000 1q tremolo 23 90 fade h 0.05 1.2 1.0
  mix "$WORK/mix.wav" 0.5 "$WORK/hum.wav" 0.2 "$WORK/sweep.wav" 0.08 "$WORK/fizz.wav"
  fx "$WORK/mix.wav" "$1" reverb 50 50 60 100 0 -6
}
peak_db=-5
