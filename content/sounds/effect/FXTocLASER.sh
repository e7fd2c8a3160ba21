# Default click of image buttons: a quick laser "tic", a bright downward chirp with a short slap.
render() {
  gen "$WORK/chirp.wav" synth 0.07 sine 2600:700 fade l 0.001 0.07 0.06
  gen "$WORK/edge.wav" synth 0.07 square 1300:350 lowpass 3500 fade l 0.001 0.07 0.065
  gen "$WORK/tick.wav" synth 0.004 whitenoise highpass 2500
  mix "$WORK/mix.wav" 0.55 "$WORK/chirp.wav" 0.18 "$WORK/edge.wav" 0.25 "$WORK/tick.wav"
  fx "$WORK/mix.wav" "$1" pad 0 0.05 echo 0.8 0.7 22 0.25
}
peak_db=-4
