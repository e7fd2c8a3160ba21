# Astronaut voice: a cheerful "hey!", one vowel that drops at the end.
render() {
  breath "$WORK/h.wav" 0.05 2100
  vowel "$WORK/ey.wav" 0.26 540 "$FORMANT_E" bend 0.1,-300,0.14
  cat_files "$1" "$WORK/h.wav" "$WORK/ey.wav"
}
peak_db=-5
