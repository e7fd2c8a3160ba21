# Astronaut voice: a worried "uh-oh", a falling third.
render() {
  vowel "$WORK/uh.wav" 0.15 470 "$FORMANT_A"
  gen "$WORK/gap.wav" trim 0 0.07
  vowel "$WORK/oh.wav" 0.3 370 "$FORMANT_O" bend 0.12,-150,0.16
  cat_files "$1" "$WORK/uh.wav" "$WORK/gap.wav" "$WORK/oh.wav"
}
peak_db=-5
