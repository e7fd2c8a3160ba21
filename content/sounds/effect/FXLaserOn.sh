# A laser post powering up: a buzzing sweep that climbs and settles into a steady hum.
render() {
  gen "$WORK/sweep.wav" synth 0.55 saw 110:880 square mix 55:440 lowpass 2500 tremolo 32 60 fade h 0.05 0.55 0
  gen "$WORK/hum.wav" synth 0.35 saw 880 square mix 440 lowpass 2500 tremolo 32 40 fade t 0 0.35 0.3
  cat_files "$WORK/tone.wav" "$WORK/sweep.wav" "$WORK/hum.wav"
  gen "$WORK/crackle.wav" synth 0.9 whitenoise bandpass 3000 2q tremolo 45 90 fade h 0.2 0.9 0.4
  mix "$1" 0.6 "$WORK/tone.wav" 0.2 "$WORK/crackle.wav"
}
peak_db=-5
