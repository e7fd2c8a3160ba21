# The hook bumping an asteroid: a dull, low knock.
render() {
  gen "$WORK/thud.wav" synth 0.22 sine 115:48 fade l 0.001 0.22 0.2
  gen "$WORK/knock.wav" synth 0.05 brownnoise lowpass 600 fade l 0 0.05 0.045
  gen "$WORK/tap.wav" synth 0.01 whitenoise bandpass 1200 1q fade l 0 0.01 0.009
  mix "$1" 0.65 "$WORK/thud.wav" 0.3 "$WORK/knock.wav" 0.1 "$WORK/tap.wav"
}
