# Game over, played once: a slow chromatic fall in the pulse lead onto a dark A minor chord, a
# low bell and a sub bass that fade away (about 5 s).
render() {
  local step
  step=$(step_samples 105)
  local lead=(E5:3 D#5:3 D5:3 C#5:3 C5:20)
  local pads=(-:12 A3+C4+E4:20)
  local sub=(-:12 A1:20)
  local bells=(-:12 A4:20)
  seq_track "$WORK/lead.wav" v_lead "$step" "${lead[@]}"
  seq_track "$WORK/pad.wav" v_pad "$step" "${pads[@]}"
  seq_track "$WORK/sub.wav" v_sub "$step" "${sub[@]}"
  seq_track "$WORK/bells.wav" v_bell "$step" "${bells[@]}"
  fx "$WORK/lead.wav" "$WORK/lead.echo.wav" echo 0.8 0.85 "$(echo_ms "$step" 3)" 0.3
  fade_end "$WORK/lead.echo.wav" "$WORK/lead.fx.wav" 1.2
  stereo "$WORK/lead.fx.wav" "$WORK/lead.st.wav" 0
  stereo "$WORK/pad.wav" "$WORK/pad.st.wav" -0.3
  stereo "$WORK/sub.wav" "$WORK/sub.st.wav" 0
  stereo "$WORK/bells.wav" "$WORK/bells.st.wav" 0.3
  mix "$WORK/mix.wav" 0.35 "$WORK/lead.st.wav" 0.3 "$WORK/pad.st.wav" 0.45 "$WORK/sub.st.wav" \
    0.3 "$WORK/bells.st.wav"
  fx "$WORK/mix.wav" "$WORK/room.wav" pad 0 1 reverb 50 50 80 100 10 -5
  fade_end "$WORK/room.wav" "$1" 1.5
}
