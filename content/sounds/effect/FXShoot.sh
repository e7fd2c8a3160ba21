# The hook gun firing: a pneumatic thump and the whistle of the hook leaving.
render() {
  gen "$WORK/thump.wav" synth 0.12 sine 210:70 fade l 0 0.12 0.11
  gen "$WORK/puff.wav" synth 0.09 whitenoise lowpass 1800 fade l 0.001 0.09 0.085
  gen "$WORK/whistle.wav" synth 0.2 square 500:1700 0 0 30 lowpass 3000 fade q 0.01 0.2 0.15
  fx "$WORK/whistle.wav" "$WORK/whistle2.wav" pad 0.03
  mix "$WORK/mix.wav" 0.5 "$WORK/thump.wav" 0.35 "$WORK/puff.wav" 0.14 "$WORK/whistle2.wav"
  fx "$WORK/mix.wav" "$1" pad 0 0.05 echo 0.8 0.7 40 0.2
}
