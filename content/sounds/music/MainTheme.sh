# In-game and tutorial music, looping: a steady, unhurried groove in D minor at 105 bpm,
# 16 bars (36.6 s), that stays out of the way of the puzzle. Plucked 16th arpeggios, a
# syncopated bass, a soft pad and kit; a bell tune in bars 5-8 and 13-16, a quiet pulse line in
# 9-12. It turns on A major at the end, so the loop leads back into D minor.
render() {
  local step bar len
  step=$(step_samples 105)
  bar=$((16 * step))
  len=$((16 * bar))

  local chords=(Dm Bb F C Dm Bb F A Gm Bb F C Gm C A A7)
  declare -A pad=([Dm]=A3+D4+F4 [Bb]=Bb3+D4+F4 [F]=A3+C4+F4 [C]=G3+C4+E4 [A]=A3+C#4+E4
    [Gm]=G3+Bb3+D4 [A7]=G3+C#4+E4)
  declare -A root=([Dm]=D2 [Bb]=Bb2 [F]=F2 [C]=C3 [A]=A2 [Gm]=G2 [A7]=A2)
  declare -A tones=([Dm]="D4 F4 A4 D5" [Bb]="D4 F4 Bb4 D5" [F]="C4 F4 A4 C5" [C]="C4 E4 G4 C5"
    [A]="C#4 E4 A4 C#5" [Gm]="D4 G4 Bb4 D5" [A7]="C#4 E4 G4 A4")

  local c arp=() bass=() pads=() r
  for c in "${chords[@]}"; do
    arp+=($(pick "${tones[$c]}" 1 3 2 4 3 2 4 3 1 3 2 4 3 4 2 3))
    r=${root[$c]}
    bass+=("$r:3" "$r:3@0.7" "$r:2@0.8" "$r:3" "$r:3@0.7" "$r:2@0.6")
    pads+=("${pad[$c]}:16")
  done
  local groove="K:2 H:2@0.5 R:2@0.7 H:2@0.5 K:2 H:1@0.4 K:1@0.5 S:2@0.55 H:2@0.5"
  local drums=($(rep 16 "$groove"))

  local rest="-:16"
  local bells=(
    $(rep 4 "$rest")
    A5:4 F5:2 D5:2 E5:4 F5:4 "|" D5:6 F5:2 Bb5:8 "|" A5:4 G5:2 F5:2 C5:4 F5:4 "|" E5:8 C#5:4 A4:4 "|"
    $(rep 4 "$rest")
    G5:4 Bb5:4 A5:2 G5:2 D5:4 "|" E5:4 G5:4 C6:4 Bb5:4 "|" A5:6 G5:2 E5:4 C#5:4 "|" E5:8 -:8
  )
  local pulse=(
    $(rep 8 "$rest")
    D5:4 Bb4:4 G4:4 Bb4:4 "|" D5:4 F5:4 D5:4 Bb4:4 "|" C5:4 A4:4 F4:4 A4:4 "|" G4:8 E4:4 G4:4 "|"
    $(rep 4 "$rest")
  )

  seq_track "$WORK/arp.wav" v_pluck "$step" "${arp[@]}"
  seq_track "$WORK/bass.wav" v_bass "$step" "${bass[@]}"
  seq_track "$WORK/pad.wav" v_pad "$step" "${pads[@]}"
  seq_track "$WORK/drums.wav" v_drum "$step" "${drums[@]}"
  seq_track "$WORK/bells.wav" v_bell "$step" "${bells[@]}"
  seq_track "$WORK/pulse.wav" v_lead "$step" "${pulse[@]}"

  loop_track "$WORK/arp.wav" "$WORK/arp.st.wav" -0.35 echo 0.8 0.85 "$(echo_ms "$step" 3)" 0.3
  loop_track "$WORK/bells.wav" "$WORK/bells.st.wav" 0.25 echo 0.8 0.85 "$(echo_ms "$step" 6)" 0.3
  loop_track "$WORK/pulse.wav" "$WORK/pulse.st.wav" 0.3 echo 0.8 0.85 "$(echo_ms "$step" 3)" 0.25
  loop_track "$WORK/bass.wav" "$WORK/bass.st.wav" 0
  loop_track "$WORK/pad.wav" "$WORK/pad.st.wav" 0.4
  loop_track "$WORK/drums.wav" "$WORK/drums.st.wav" 0
  mix "$WORK/mix.wav" 0.25 "$WORK/arp.st.wav" 0.6 "$WORK/bells.st.wav" 0.2 "$WORK/pulse.st.wav" \
    0.36 "$WORK/bass.st.wav" 0.15 "$WORK/pad.st.wav" 0.8 "$WORK/drums.st.wav"
  second_pass "$WORK/mix.wav" "$1" "$len" reverb 40 50 70 100 10 -7
}
