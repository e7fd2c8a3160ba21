# Something caught by a laser beam: a sizzling zap that drops in pitch.
render() {
  gen "$WORK/zap.wav" synth 0.3 square 1600:180 saw mix 1210:140 lowpass 3500 fade l 0.002 0.3 0.27
  gen "$WORK/sizzle.wav" synth 0.35 whitenoise highpass 1800 tremolo 60 80 fade l 0.002 0.35 0.32
  mix "$WORK/mix.wav" 0.55 "$WORK/zap.wav" 0.3 "$WORK/sizzle.wav"
  fx "$WORK/mix.wav" "$1" overdrive 6 20 echo 0.8 0.7 35 0.3
}
peak_db=-4
