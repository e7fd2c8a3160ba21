# World and level selection and the pre-game screen, looping: easy-listening "radio" from the
# base, a lounge tune in C major at 90 bpm, 12 bars (32 s). Electric piano chords, a walking
# bass, brushed drums and a vibraphone tune, band-limited like a small speaker on the wall.
render() {
  local step bar len
  step=$(step_samples 90)
  bar=$((16 * step))
  len=$((12 * bar))

  local chords=(Fmaj7 Em7 Dm7 G7 Fmaj7 Em7 Am7 G7 Dm7 Em7 Fmaj7 G7)
  declare -A ep=([Fmaj7]=A3+C4+E4+G4 [Em7]=G3+B3+D4+E4 [Dm7]=F3+A3+C4+E4 [G7]=F3+B3+D4+G4
    [Am7]=G3+C4+E4+A4)
  declare -A walk=([Fmaj7]="F2 A2 C3 E3" [Em7]="E2 G2 B2 D3" [Dm7]="D2 F2 A2 C3" [G7]="G2 B2 D3 F3"
    [Am7]="A2 C3 E3 G3")

  local c comp=() bass=() n
  for c in "${chords[@]}"; do
    comp+=("${ep[$c]}:3" -:3 "${ep[$c]}:2@0.6" -:2 "${ep[$c]}:4@0.8" -:2)
    for n in ${walk[$c]}; do bass+=("$n:4"); done
  done
  local groove="K:2@0.7 H:2@0.35 R:2@0.6 H:1@0.3 H:1@0.45 K:2@0.5 H:2@0.35 R:2@0.6 H:1@0.3 H:1@0.45"
  local drums=($(rep 12 "$groove"))
  local vibes=(
    E5:6 C5:2 A4:4 G4:4 "|" B4:6 D5:2 E5:8 "|" F5:4 E5:2 D5:2 C5:4 A4:4 "|" B4:8 -:8 "|"
    A4:2 C5:2 E5:4 G5:4 E5:4 "|" D5:4 B4:4 G4:8 "|" C5:4 E5:4 A5:4 G5:4 "|" F5:8 D5:4 B4:4 "|"
    A5:6 F5:2 D5:8 "|" G5:6 E5:2 B4:8 "|" C5:4 E5:4 A5:4 G5:2 E5:2 "|" D5:12 -:4
  )

  seq_track "$WORK/comp.wav" v_ep "$step" "${comp[@]}"
  seq_track "$WORK/bass.wav" v_bass "$step" "${bass[@]}"
  seq_track "$WORK/drums.wav" v_drum "$step" "${drums[@]}"
  seq_track "$WORK/vibes.wav" v_bell "$step" "${vibes[@]}"

  loop_track "$WORK/comp.wav" "$WORK/comp.st.wav" -0.3 chorus 0.7 0.9 50 0.4 0.25 2 -t
  loop_track "$WORK/vibes.wav" "$WORK/vibes.st.wav" 0.3 tremolo 5 30 echo 0.8 0.85 "$(echo_ms "$step" 4)" 0.2
  loop_track "$WORK/bass.wav" "$WORK/bass.st.wav" 0 lowpass 600
  loop_track "$WORK/drums.wav" "$WORK/drums.st.wav" 0.1
  mix "$WORK/mix.wav" 0.35 "$WORK/comp.st.wav" 0.7 "$WORK/vibes.st.wav" 0.3 "$WORK/bass.st.wav" \
    1.0 "$WORK/drums.st.wav"
  second_pass "$WORK/mix.wav" "$1" "$len" reverb 30 60 40 80 5 -9 highpass 140 lowpass 6500
}
