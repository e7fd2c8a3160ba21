# Title menu and credits, looping: an upbeat chiptune in A minor at 126 bpm, 16 bars (30.5 s).
# Pulse lead over a square arpeggio with a dotted-eighth echo, a bouncing bass, a dark pad and a
# light kit. The last bar turns on E major so the loop falls back home to A minor.
render() {
  local step bar len
  step=$(step_samples 126)
  bar=$((16 * step))
  len=$((16 * bar))

  # One chord a bar: name, pad voicing, bass root, arpeggio tones.
  local chords=(Am F C G Am F C E F G Em Am F G Am E)
  declare -A pad=([Am]=A3+C4+E4 [F]=F3+A3+C4 [C]=G3+C4+E4 [G]=G3+B3+D4 [E]=G#3+B3+E4 [Em]=G3+B3+E4)
  declare -A root=([Am]=A [F]=F [C]=C [G]=G [E]=E [Em]=E)
  declare -A tones=([Am]="A4 C5 E5 A5" [F]="F4 A4 C5 F5" [C]="G4 C5 E5 G5" [G]="G4 B4 D5 G5"
    [E]="G#4 B4 E5 G#5" [Em]="G4 B4 E5 G5")

  local c arp=() bass=() pads=() drums=() r lo hi
  for c in "${chords[@]}"; do
    arp+=($(pick "${tones[$c]}" 1 2 3 4 3 2 1 2 1 2 3 4 3 4 3 2))
    r=${root[$c]}
    lo=${r}2
    hi=${r}3
    [ "$r" = C ] && { lo=C3; hi=C4; }
    bass+=("$lo:2" "$lo:2@0.7" "$hi:2" "$lo:2@0.7" "$lo:2" "$hi:2@0.8" "$lo:2@0.7" "$hi:2")
    pads+=("${pad[$c]}:16")
  done
  local groove="K:2 H:2@0.6 S:2@0.7 H:2@0.6 K:2 K:2@0.5 S:2@0.7 H:2@0.6"
  local fill="K:2 H:2@0.6 S:2@0.7 H:2@0.6 S:1@0.4 S:1@0.5 S:2@0.6 S:1@0.6 S:1@0.8 S:2"
  drums=($(rep 7 "$groove") $fill $(rep 7 "$groove") $fill)

  local lead=(
    E5:4 A5:4 G5:2 E5:2 C5:4 "|" D5:4 C5:2 A4:2 C5:8 "|" E5:4 G5:4 E5:2 D5:2 C5:4 "|" D5:8 B4:4 G4:4 "|"
    E5:4 A5:4 B5:2 C6:2 B5:4 "|" A5:4 G5:2 F5:2 A5:8 "|" G5:4 E5:4 C5:4 E5:4 "|" G#5:8 E5:4 B4:4 "|"
    A4:2 C5:2 F5:4 E5:2 F5:2 A5:4 "|" G5:4 D5:4 B4:4 D5:4 "|" E5:2 G5:2 B5:4 A5:2 G5:2 E5:4 "|" A5:12 -:4 "|"
    C6:4 A5:4 F5:4 A5:4 "|" B5:4 G5:4 D5:4 B4:4 "|" C5:4 E5:4 A5:4 C6:4 "|" B5:8 G#5:4 E5:4
  )

  seq_track "$WORK/arp.wav" v_arp "$step" "${arp[@]}"
  seq_track "$WORK/bass.wav" v_bass "$step" "${bass[@]}"
  seq_track "$WORK/pad.wav" v_pad "$step" "${pads[@]}"
  seq_track "$WORK/drums.wav" v_drum "$step" "${drums[@]}"
  seq_track "$WORK/lead.wav" v_lead "$step" "${lead[@]}"

  loop_track "$WORK/arp.wav" "$WORK/arp.st.wav" 0.45 echo 0.8 0.85 "$(echo_ms "$step" 3)" 0.35
  loop_track "$WORK/lead.wav" "$WORK/lead.st.wav" -0.1 echo 0.8 0.85 "$(echo_ms "$step" 6)" 0.22
  loop_track "$WORK/bass.wav" "$WORK/bass.st.wav" 0
  loop_track "$WORK/pad.wav" "$WORK/pad.st.wav" -0.4
  loop_track "$WORK/drums.wav" "$WORK/drums.st.wav" 0.05
  mix "$WORK/mix.wav" 0.5 "$WORK/arp.st.wav" 0.34 "$WORK/lead.st.wav" 0.36 "$WORK/bass.st.wav" \
    0.22 "$WORK/pad.st.wav" 0.85 "$WORK/drums.st.wav"
  second_pass "$WORK/mix.wav" "$1" "$len" reverb 35 50 70 100 8 -8
}
