# The pause window arriving: it locks into place, a "ka-chunk".
render() {
  gen "$WORK/ka.wav" synth 0.02 whitenoise bandpass 2600 1.5q fade l 0 0.02 0.018
  gen "$WORK/chunk.wav" synth 0.16 sine 140:70 fade l 0.001 0.16 0.15
  gen "$WORK/metal.wav" synth 0.12 sine 1560 sine mix 2350 fade l 0.001 0.12 0.11
  fx "$WORK/chunk.wav" "$WORK/chunk2.wav" pad 0.045
  fx "$WORK/metal.wav" "$WORK/metal2.wav" pad 0.045
  mix "$WORK/mix.wav" 0.35 "$WORK/ka.wav" 0.55 "$WORK/chunk2.wav" 0.12 "$WORK/metal2.wav"
  fx "$WORK/mix.wav" "$1" pad 0 0.06 reverb 20 60 20 100 0 -10
}
