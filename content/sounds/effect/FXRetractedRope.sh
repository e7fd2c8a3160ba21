# The hook docking on its gun after retraction: a metal clunk with a short ring.
render() {
  gen "$WORK/thump.wav" synth 0.14 sine 160:60 fade l 0 0.14 0.13
  gen "$WORK/clank.wav" synth 0.25 sine 1850 sine mix 2790 sine mix 4120 fade l 0.001 0.25 0.24
  gen "$WORK/hit.wav" synth 0.02 whitenoise bandpass 2500 1q fade l 0 0.02 0.019
  mix "$WORK/mix.wav" 0.55 "$WORK/thump.wav" 0.25 "$WORK/clank.wav" 0.3 "$WORK/hit.wav"
  fx "$WORK/mix.wav" "$1" pad 0 0.1 reverb 20 60 20 100 0 -8
}
