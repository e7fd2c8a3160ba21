# Click of dialog and selection buttons: the laser "tic" an octave and more lower, rounder.
render() {
  gen "$WORK/chirp.wav" synth 0.09 sine 1100:280 fade l 0.001 0.09 0.08
  gen "$WORK/body.wav" synth 0.09 triangle 550:140 lowpass 2000 fade l 0.001 0.09 0.085
  gen "$WORK/tick.wav" synth 0.004 whitenoise lowpass 4000
  mix "$WORK/mix.wav" 0.5 "$WORK/chirp.wav" 0.3 "$WORK/body.wav" 0.2 "$WORK/tick.wav"
  fx "$WORK/mix.wav" "$1" pad 0 0.06 echo 0.8 0.7 30 0.2
}
peak_db=-4
