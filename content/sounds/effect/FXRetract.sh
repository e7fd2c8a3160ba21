# The rope reel winding in: a ratchet ticking faster and faster over a small motor.
render() {
  local gaps="0.07 0.064 0.058 0.052 0.047 0.043 0.04 0.037 0.035 0.033 0.031 0.03 0.03 0.03" g k=0 ticks=()
  gen "$WORK/tick.wav" synth 0.006 whitenoise bandpass 2800 1.5q fade l 0 0.006 0.0055
  for g in $gaps; do
    fx "$WORK/tick.wav" "$WORK/t$k.wav" pad 0 "$(calc "$g - 0.006")"
    ticks+=("$WORK/t$k.wav")
    k=$((k + 1))
  done
  cat_files "$WORK/ratchet.wav" "${ticks[@]}"
  gen "$WORK/motor.wav" synth 0.6 saw 150:260 lowpass 700 fade h 0.05 0.6 0.15
  mix "$1" 0.6 "$WORK/ratchet.wav" 0.3 "$WORK/motor.wav"
}
peak_db=-5
