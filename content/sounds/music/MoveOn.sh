# World summary, looping: a bright, confident tune in G major at 100 bpm, 16 bars (38.4 s) - the
# world is done, on to the next. Bouncy bass, off-beat chord stabs, plucked arpeggios, a full kit
# and a pulse lead; bar 16 sits on D so the loop lifts back into G.
render() {
  local step bar len
  step=$(step_samples 100)
  bar=$((16 * step))
  len=$((16 * bar))

  local chords=(G D Em C G D C D Em C G D Em C Am D)
  declare -A stab=([G]=G4+B4+D5 [D]=F#4+A4+D5 [Em]=G4+B4+E5 [C]=G4+C5+E5 [Am]=A4+C5+E5)
  declare -A root=([G]="G2 D3" [D]="D2 A2" [Em]="E2 B2" [C]="C3 G2" [Am]="A2 E3")
  declare -A tones=([G]="G4 B4 D5 G5" [D]="F#4 A4 D5 F#5" [Em]="E4 G4 B4 E5" [C]="E4 G4 C5 E5"
    [Am]="E4 A4 C5 E5")

  local c stabs=() bass=() arp=() r f
  for c in "${chords[@]}"; do
    stabs+=(-:2 "${stab[$c]}:2" -:2 "${stab[$c]}:2@0.8" -:2 "${stab[$c]}:2" -:2 "${stab[$c]}:2@0.8")
    read -r r f <<<"${root[$c]}"
    bass+=("$r:2" "$r:2@0.6" "$f:2" "$r:2@0.8" "$r:2" "$f:2@0.7" "$r:2@0.8" "$f:2")
    arp+=($(pick "${tones[$c]}" 1 2 3 4 2 3 4 3))
  done
  local groove="K:2 H:2@0.5 S:2@0.7 H:2@0.5 K:2 K:2@0.6 S:2@0.7 H:1@0.5 H:1@0.4"
  local turn="K:2 H:2@0.5 S:2@0.7 H:2@0.5 K:2 K:2@0.6 S:2@0.7 O:2@0.8"
  local drums=($(rep 4 "$(rep 3 "$groove") $turn"))
  local lead=(
    B4:4 D5:4 G5:4 D5:4 "|" F#5:4 E5:2 D5:2 A4:8 "|" G5:4 F#5:2 E5:2 B4:4 E5:4 "|" E5:6 D5:2 C5:4 E5:4 "|"
    D5:4 B4:4 G5:6 A5:2 "|" A5:4 F#5:4 D5:8 "|" E5:4 G5:4 C6:4 B5:4 "|" A5:12 -:4 "|"
    B5:4 G5:4 E5:4 G5:4 "|" C6:4 G5:4 E5:4 G5:4 "|" B5:4 D6:4 B5:2 A5:2 G5:4 "|" F#5:8 D5:4 A5:4 "|"
    G5:4 E5:4 B4:4 E5:4 "|" C5:4 E5:4 G5:4 E5:4 "|" A5:4 G5:4 E5:4 C5:4 "|" D5:4 F#5:4 A5:8
  )

  seq_track "$WORK/stabs.wav" v_stab "$step" "${stabs[@]}"
  seq_track "$WORK/bass.wav" v_bass "$step" "${bass[@]}"
  seq_track "$WORK/arp.wav" v_pluck "$((2 * step))" "${arp[@]}"
  seq_track "$WORK/drums.wav" v_drum "$step" "${drums[@]}"
  seq_track "$WORK/lead.wav" v_lead "$step" "${lead[@]}"

  loop_track "$WORK/stabs.wav" "$WORK/stabs.st.wav" -0.35
  loop_track "$WORK/arp.wav" "$WORK/arp.st.wav" 0.4 echo 0.8 0.85 "$(echo_ms "$step" 3)" 0.3
  loop_track "$WORK/lead.wav" "$WORK/lead.st.wav" 0 echo 0.8 0.85 "$(echo_ms "$step" 6)" 0.2
  loop_track "$WORK/bass.wav" "$WORK/bass.st.wav" 0
  loop_track "$WORK/drums.wav" "$WORK/drums.st.wav" 0
  mix "$WORK/mix.wav" 0.3 "$WORK/stabs.st.wav" 0.4 "$WORK/arp.st.wav" 0.28 "$WORK/lead.st.wav" \
    0.38 "$WORK/bass.st.wav" 0.9 "$WORK/drums.st.wav"
  second_pass "$WORK/mix.wav" "$1" "$len" reverb 30 50 60 100 5 -9
}
