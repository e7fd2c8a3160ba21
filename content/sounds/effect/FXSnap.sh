# The rope snapping: a whip crack and the loose end twanging away.
render() {
  gen "$WORK/crack.wav" synth 0.012 whitenoise highpass 1500 fade l 0 0.012 0.011
  # pluck only runs at 44.1 to 48 kHz: made there, then brought to the effect's rate
  local rate=$SR
  SR=44100 gen "$WORK/twang.wav" synth 0.45 pluck 196 lowpass 2500 bend 0.03,-700,0.3 fade t 0 0.45 0.1 \
    rate "$rate"
  gen "$WORK/whip.wav" synth 0.12 whitenoise bandpass 2200 1q fade l 0 0.12 0.11
  mix "$WORK/mix.wav" 0.45 "$WORK/crack.wav" 0.4 "$WORK/twang.wav" 0.2 "$WORK/whip.wav"
  fx "$WORK/mix.wav" "$1" pad 0 0.05 reverb 20 50 30 100 0 -8
}
