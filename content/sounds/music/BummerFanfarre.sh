# World summary when the batteries fall short, played once: the sad trombone, three falling
# steps and a long wobbling sigh, muted brass with a low timpani under the last note (about 3 s).
render() {
  local step
  step=$(step_samples 140)
  local steps=(G4:4 F#4:4 F4:4)
  seq_track "$WORK/steps.wav" v_brass "$step" "${steps[@]}"
  v_brass "$WORK/sigh.raw.wav" E4 $((14 * step))
  fx "$WORK/sigh.raw.wav" "$WORK/sigh.wobble.wav" bend $(vibrato 1.4 5.5 45) tremolo 5.5 30
  fade_end "$WORK/sigh.wobble.wav" "$WORK/sigh.wav" 0.6
  cat_files "$WORK/trombone.wav" "$WORK/steps.wav" "$WORK/sigh.wav"
  fx "$WORK/trombone.wav" "$WORK/muted.wav" lowpass 1300 lowpass 1600
  seq_track "$WORK/drums.wav" v_drum "$step" -:12 T:14@0.7
  mix "$WORK/mix.wav" 0.6 "$WORK/muted.wav" 0.35 "$WORK/drums.wav"
  fx "$WORK/mix.wav" "$WORK/mono.wav" pad 0 0.6 reverb 30 50 50 100 5 -8
  stereo "$WORK/mono.wav" "$1" 0
}
