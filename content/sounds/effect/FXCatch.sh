# A hook tip gripping: a metallic clamp, a sharp clack and a latch right after it.
render() {
  gen "$WORK/clack.wav" synth 0.015 whitenoise bandpass 3200 1.2q fade l 0 0.015 0.014
  gen "$WORK/ring.wav" synth 0.16 sine 2240 sine mix 3530 sine mix 5100 fade l 0.001 0.16 0.155
  gen "$WORK/latch.wav" synth 0.01 whitenoise bandpass 4500 2q fade l 0 0.01 0.009
  gen "$WORK/body.wav" synth 0.08 sine 420:200 fade l 0 0.08 0.075
  fx "$WORK/latch.wav" "$WORK/latch2.wav" pad 0.055
  mix "$WORK/mix.wav" 0.4 "$WORK/clack.wav" 0.22 "$WORK/ring.wav" 0.3 "$WORK/latch2.wav" 0.35 "$WORK/body.wav"
  fx "$WORK/mix.wav" "$1" pad 0 0.08 reverb 15 60 15 100 0 -10
}
