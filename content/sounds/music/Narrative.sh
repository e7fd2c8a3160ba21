# Story pages, looping: slow space ambience in E minor at 70 bpm, 12 bars (41.1 s). Airy pads
# that breathe, a soft sub bass, a bell arpeggio trailing long echoes, and from bar 5 a flute
# tune. Bar 12 sits on B major so the loop sighs back into E minor.
render() {
  local step bar len
  step=$(step_samples 70)
  bar=$((16 * step))
  len=$((12 * bar))

  local chords=(Em Cmaj7 G D Em Cmaj7 Am7 B C G Am B)
  declare -A pad=([Em]=E3+B3+E4+G4 [Cmaj7]=C3+G3+B3+E4 [G]=G3+B3+D4 [D]=D3+A3+F#4 [Am7]=A2+E3+G3+C4
    [B]=B2+F#3+D#4 [C]=C3+G3+E4 [Am]=A2+E3+C4)
  declare -A root=([Em]=E2 [Cmaj7]=C2 [G]=G2 [D]=D2 [Am7]=A2 [B]=B1 [C]=C2 [Am]=A2)
  declare -A tones=([Em]="E4 G4 B4 E5" [Cmaj7]="E4 G4 B4 C5" [G]="D4 G4 B4 D5" [D]="D4 F#4 A4 D5"
    [Am7]="E4 G4 A4 C5" [B]="D#4 F#4 B4 D#5" [C]="E4 G4 C5 E5" [Am]="E4 A4 C5 E5")

  local c pads=() sub=() bells=() t
  for c in "${chords[@]}"; do
    pads+=("${pad[$c]}:16")
    sub+=("${root[$c]}:16")
    read -r -a t <<<"$(pick "${tones[$c]}" 1 3 2 4 3)"
    bells+=("${t[0]}:2" "${t[1]}:2@0.7" "${t[2]}:2@0.8" "${t[3]}:4" "${t[4]}:2@0.6" -:4)
  done
  local flute=(
    -:16 -:16 -:16 -:16 "|"
    B4:8 G4:4 A4:4 "|" B4:12 E5:4 "|" D5:8 C5:4 B4:4 "|" A4:8 F#4:8 "|"
    G4:8 E4:4 G4:4 "|" D5:12 B4:4 "|" C5:8 E5:4 C5:4 "|" B4:16
  )

  seq_track "$WORK/pad.wav" v_air "$step" "${pads[@]}"
  seq_track "$WORK/sub.wav" v_sub "$step" "${sub[@]}"
  seq_track "$WORK/bells.wav" v_bell "$step" "${bells[@]}"
  seq_track "$WORK/flute.wav" v_flute "$step" "${flute[@]}"

  loop_track "$WORK/pad.wav" "$WORK/pad.st.wav" 0 chorus 0.6 0.9 55 0.4 0.25 2 -s
  loop_track "$WORK/bells.wav" "$WORK/bells.st.wav" 0.35 echo 0.8 0.8 "$(echo_ms "$step" 3)" 0.4 \
    "$(echo_ms "$step" 7)" 0.25
  loop_track "$WORK/flute.wav" "$WORK/flute.st.wav" -0.25 echo 0.8 0.85 "$(echo_ms "$step" 4)" 0.25
  loop_track "$WORK/sub.wav" "$WORK/sub.st.wav" 0
  mix "$WORK/mix.wav" 0.4 "$WORK/pad.st.wav" 0.5 "$WORK/bells.st.wav" 0.26 "$WORK/flute.st.wav" \
    0.4 "$WORK/sub.st.wav"
  second_pass "$WORK/mix.wav" "$1" "$len" reverb 80 40 100 100 20 -3
}
