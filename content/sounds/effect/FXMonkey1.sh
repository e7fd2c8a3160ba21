# Astronaut voice: a happy "woo-hoo!", two rising vowels.
render() {
  vowel "$WORK/woo.wav" 0.17 380:560 "$FORMANT_U"
  breath "$WORK/h.wav" 0.04 900
  vowel "$WORK/hoo.wav" 0.3 470:720 "$FORMANT_O" bend 0.18,-250,0.1
  gen "$WORK/gap.wav" trim 0 0.04
  cat_files "$1" "$WORK/woo.wav" "$WORK/gap.wav" "$WORK/h.wav" "$WORK/hoo.wav"
}
peak_db=-5
