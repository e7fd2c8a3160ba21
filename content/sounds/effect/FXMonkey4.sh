# Astronaut voice: a long "wheee!", gliding up an octave with a wobble.
render() {
  vowel "$WORK/w.wav" 0.06 420 "$FORMANT_U"
  vowel "$WORK/ee.wav" 0.5 440 "$FORMANT_I" bend 0,1100,0.3 $(vibrato 0.2 7 35)
  cat_files "$1" "$WORK/w.wav" "$WORK/ee.wav"
}
peak_db=-5
