# End-of-level fanfare, played once: a brass call rising to a held C major chord over timpani,
# a cymbal and a sparkle of bells (about 4.5 s with its ring-out).
render() {
  local step
  step=$(step_samples 140)
  local brass=(G4:2 C5:2 E5:2 G5:4 E5:2 C5+E5+G5+C6:18)
  local low=(-:2 E4:2 G4:2 C4+E4:4 G4:2 C3+G3+C4+E4:18)
  local drums=(T:2 T:2@0.8 T:2@0.9 T:4 T:2@0.8 K:1 C:17)
  local bells=(-:12 C6:2 E6:2 G6:2 C7:12)

  seq_track "$WORK/brass.wav" v_brass "$step" "${brass[@]}"
  seq_track "$WORK/low.wav" v_brass "$step" "${low[@]}"
  seq_track "$WORK/drums.wav" v_drum "$step" "${drums[@]}"
  seq_track "$WORK/bells.wav" v_bell "$step" "${bells[@]}"
  stereo "$WORK/brass.wav" "$WORK/brass.st.wav" 0.15
  stereo "$WORK/low.wav" "$WORK/low.st.wav" -0.2
  stereo "$WORK/drums.wav" "$WORK/drums.st.wav" 0
  stereo "$WORK/bells.wav" "$WORK/bells.st.wav" 0.4
  mix "$WORK/mix.wav" 0.4 "$WORK/brass.st.wav" 0.3 "$WORK/low.st.wav" 0.45 "$WORK/drums.st.wav" \
    0.25 "$WORK/bells.st.wav"
  fx "$WORK/mix.wav" "$WORK/room.wav" pad 0 1.2 reverb 45 50 80 100 10 -6
  fade_end "$WORK/room.wav" "$1" 0.8
}
