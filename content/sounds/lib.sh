# Helpers shared by the sound recipes. render.sh sources this file and then one recipe, with
#   SR    the sample rate of the sound (effects and music differ)
#   WORK  an empty scratch folder of the recipe's own
# set, and calls the recipe's `render OUT.wav`. Everything here is plain sox; intermediate files
# are mono or stereo 32-bit float WAVs at SR.
#
# sox works on 32-bit integers inside, so a float file does not give headroom: keep each step
# below full scale. render.sh fails the build when sox reports a clipped sample.

# -R: sox's random numbers (noise, dither) repeat on every run, so a rebuild gives the same bytes.
sx() { sox -R -V2 "$@"; }

F32=(-e floating-point -b 32)

# gen OUT EFFECT...: a mono sound made from nothing, e.g. gen a.wav synth 0.5 sine 440 lowpass 900.
# synth makes full-scale waves, which a filter would push past full scale, so the sound is taken
# down to half right after the synth arguments.
gen() {
  local out=$1 args=() in_synth=0 done=0 a
  shift
  for a in "$@"; do
    if [ $in_synth -eq 1 ] && [ $done -eq 0 ] && is_effect "$a"; then
      args+=(vol 0.5)
      done=1
    fi
    [ "$a" = synth ] && in_synth=1
    args+=("$a")
  done
  [ $in_synth -eq 1 ] && [ $done -eq 0 ] && args+=(vol 0.5)
  sx -r "$SR" -c 1 -n "${F32[@]}" "$out" "${args[@]}"
}

# is_effect WORD: whether WORD is the name of a sox effect the recipes use (and so not a synth
# argument).
is_effect() {
  case "$1" in
    bandpass | bend | chorus | echo | fade | flanger | gain | highpass | lowpass | overdrive | pad | \
      phaser | rate | remix | reverb | tremolo | trim | vol) return 0 ;;
    *) return 1 ;;
  esac
}

# fx IN OUT EFFECT...: IN through the effects.
fx() {
  local in=$1 out=$2
  shift 2
  sx "$in" "${F32[@]}" "$out" "$@"
}

# mix OUT VOL IN [VOL IN]...: the inputs summed at the given volumes; the longest sets the length.
mix() {
  local out=$1 args=()
  shift
  while [ $# -gt 1 ]; do
    args+=(-v "$1" "$2")
    shift 2
  done
  if [ ${#args[@]} -eq 2 ]; then
    sx "${args[@]}" "${F32[@]}" "$out"
  else
    sx -m "${args[@]}" "${F32[@]}" "$out"
  fi
}

# cat_files OUT IN...: the inputs one after the other.
cat_files() {
  local out=$1
  shift
  sx "$@" "${F32[@]}" "$out"
}

# calc EXPR: floating-point arithmetic (awk), e.g. calc "440 * 1.5".
calc() { awk "BEGIN { printf \"%.6g\", $1 }"; }

# samples SECONDS: the number of samples at SR.
samples() { awk -v s="$1" -v r="$SR" 'BEGIN { printf "%d", s * r + 0.5 }'; }

# hz NOTE: frequency of a note name (C4 = middle C, A4 = 440 Hz; sharps "#", flats "b").
hz() {
  awk -v n="$1" 'BEGIN {
    i = index("C-D-EF-G-A-B", substr(n, 1, 1)) - 1
    rest = substr(n, 2)
    if (substr(rest, 1, 1) == "#") { i++; rest = substr(rest, 2) }
    else if (substr(rest, 1, 1) == "b") { i--; rest = substr(rest, 2) }
    midi = 12 * (rest + 1) + i
    printf "%.3f", 440 * 2 ^ ((midi - 69) / 12)
  }'
}

# step_samples BPM: samples in a sixteenth note. The tempo must give a whole number, so that
# every track of a piece lines up to the sample however many notes it has.
step_samples() {
  local n=$((SR * 15 / $1))
  if [ $((n * $1)) -ne $((SR * 15)) ]; then
    echo "lib.sh: $1 bpm is no whole number of samples a step" >&2
    return 1
  fi
  echo "$n"
}

# fit LEN: effects that make a sound exactly LEN samples long (padding with silence or cutting).
fit() { echo "pad 0 ${1}s trim 0 ${1}s"; }

# release LEN SECONDS: a fade-out length in samples that fits a note of LEN samples.
release() {
  local r
  r=$(samples "$2")
  [ "$r" -lt "$1" ] || r=$(($1 / 2))
  echo "${r}s"
}

# ---------------------------------------------------------------------------------------------
# Sequencing. A voice is a function `voice OUT NOTE LEN` that writes one note of exactly LEN
# samples; a rest is silence. seq_track renders a list of tokens with one voice:
#   NOTE[:STEPS][@VOL]          C4, F#3:4, Bb2:2@0.6
#   NOTE+NOTE+...[:STEPS][@VOL] a chord (for voices that take one)
#   -[:STEPS]                   a rest
#   |                           a bar line, for reading; skipped
# STEPS counts sixteenths (default 1). Each distinct note is rendered once.

# seq_track OUT VOICE STEP TOKEN...
seq_track() {
  local out=$1 voice=$2 step=$3 parts=() tok name n vol len raw f
  shift 3
  mkdir -p "$WORK/notes"
  for tok in "$@"; do
    [ "$tok" = "|" ] && continue
    vol=1
    if [[ $tok == *@* ]]; then
      vol=${tok#*@}
      tok=${tok%@*}
    fi
    name=${tok%%:*}
    n=1
    [[ $tok == *:* ]] && n=${tok#*:}
    len=$((n * step))
    raw="$WORK/notes/$voice.${name//#/s}.$len.wav"
    if [ ! -f "$raw" ]; then
      if [ "$name" = - ]; then
        gen "$raw" trim 0 "${len}s"
      else
        "$voice" "$raw" "$name" "$len"
      fi
    fi
    f=$raw
    if [ "$vol" != 1 ] && [ "$name" != - ]; then
      f="${raw%.wav}@$vol.wav"
      [ -f "$f" ] || fx "$raw" "$f" vol "$vol"
    fi
    parts+=("$f")
  done
  cat_files "$out" "${parts[@]}"
}

# rep N WORD...: the words N times over (for repeating a bar or a phrase).
rep() {
  local n=$1 i
  shift
  for ((i = 0; i < n; i++)); do echo "$@"; done
}

# pick "TONE TONE ..." INDEX... : the tones at the 1-based indexes, e.g. for arpeggios.
pick() {
  local -a tones
  read -r -a tones <<<"$1"
  shift
  local i out=()
  for i in "$@"; do out+=("${tones[$((i - 1))]}"); done
  echo "${out[@]}"
}

# stereo IN OUT PAN: a mono track placed between left (-1) and right (1) at equal power.
stereo() {
  local l r
  l=$(calc "sqrt((1 - ($3)) / 2)")
  r=$(calc "sqrt((1 + ($3)) / 2)")
  fx "$1" "$2" remix "1v$l" "1v$r"
}

# twice IN OUT: IN played two times. Loops are rendered twice and the second pass is kept, so
# echoes and reverb running over the end of the loop come back in at its start.
twice() { cat_files "$2" "$1" "$1"; }

# loop_track IN OUT PAN [EFFECT...]: a one-pass mono track of a loop, doubled, through its effects
# and placed in stereo, ready to be mixed and handed to second_pass.
loop_track() {
  local in=$1 out=$2 pan=$3
  shift 3
  twice "$in" "$out.twice.wav"
  if [ $# -gt 0 ]; then
    fx "$out.twice.wav" "$out.fx.wav" "$@"
  else
    mv "$out.twice.wav" "$out.fx.wav"
  fi
  stereo "$out.fx.wav" "$out" "$pan"
  rm -f "$out.twice.wav" "$out.fx.wav"
}

# echo_ms STEP N: the length of N steps in milliseconds (tempo-synced echoes).
echo_ms() { calc "$2 * $1 * 1000 / $SR"; }

# fade_end IN OUT SECONDS: IN with its last SECONDS faded out (a step of its own: after an echo or
# a reverb sox no longer knows where the sound ends).
fade_end() { fx "$1" "$2" fade t 0 -0 "$3"; }

# second_pass IN OUT LEN [EFFECT...]: the effects over a doubled loop, then its second pass.
# A gentle limiter at the end (about 2.3:1 over the top 16 dB) tames bell and drum attacks, so
# that pieces with sharp transients are not left quieter than the rest once normalised; it runs
# over the first pass too, so it has settled by the loop point.
second_pass() {
  local in=$1 out=$2 len=$3
  shift 3
  fx "$in" "$out" "$@" gain -n -1 compand 0.002,0.15 -90,-90,-16,-16,0,-9 0 -90 0.002 \
    trim "${len}s" "${len}s"
}

# ---------------------------------------------------------------------------------------------
# Voices. Each writes a mono note of exactly LEN samples.

# partials OUT LEN FREQ AMP [FREQ AMP]... EFFECT...: sines summed, then the effects (after "--").
partials() {
  local out=$1 len=$2 args=() k=0 files=() f
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    f="$out.p$k.wav"
    gen "$f" synth "${len}s" sine "$1"
    files+=("$2" "$f")
    k=$((k + 1))
    shift 2
  done
  [ "${1:-}" = -- ] && shift
  mix "$out.sum.wav" "${files[@]}"
  fx "$out.sum.wav" "$out" "$@"
  rm -f "$out".p*.wav "$out.sum.wav"
}

# Chip lead: a 25 % pulse, softened, short release.
v_lead() {
  local f
  f=$(hz "$2")
  gen "$1" synth "$3s" square "$f" 0 0 25 lowpass 4000 lowpass 6000 vol 0.7 \
    fade t 0.008 "$3s" "$(release "$3" 0.07)"
}

# Arpeggio blip: a square that dies away within its step.
v_arp() {
  local f
  f=$(hz "$2")
  gen "$1" synth "$3s" square "$f" 0 0 35 lowpass 3200 vol 0.6 fade l 0.002 "$3s" "$(($3 * 9 / 10))s"
}

# Plucked string (Karplus-Strong), for softer arpeggios.
v_pluck() {
  local f
  f=$(hz "$2")
  gen "$1" synth "$3s" pluck "$f" lowpass 3500 vol 0.8 fade t 0 "$3s" "$(release "$3" 0.02)"
}

# Bass: triangle with a little square for edge on small speakers.
v_bass() {
  local f
  f=$(hz "$2")
  gen "$1" synth "$3s" triangle "$f" square mix "$f" lowpass 900 lowpass 900 vol 0.9 \
    fade t 0.004 "$3s" "$(release "$3" 0.04)"
}

# Soft sub bass: sine with its octave, slow edges (ambient pieces).
v_sub() {
  local f
  f=$(hz "$2")
  partials "$1" "$3" "$f" 0.6 "$(calc "$f * 2")" 0.25 -- fade h 0.08 "$3s" "$(release "$3" 0.3)"
}

# Pad: every chord tone as two slightly detuned saws, dark. Short edges, so that chord follows
# chord without a gap; the reverb blends them.
v_pad() {
  local args=() note f first=1
  for note in ${2//+/ }; do
    f=$(hz "$note")
    if [ $first -eq 1 ]; then args+=(saw "$f"); first=0; else args+=(saw mix "$f"); fi
    args+=(saw mix "$(calc "$f * 1.006")")
  done
  gen "$1" synth "$3s" "${args[@]}" lowpass 1100 lowpass 1400 vol 0.9 \
    fade h "$(release "$3" 0.12)" "$3s" "$(release "$3" 0.2)"
}

# Airy pad: sines and triangles, for the story music.
v_air() {
  local args=() note f first=1
  for note in ${2//+/ }; do
    f=$(hz "$note")
    if [ $first -eq 1 ]; then args+=(sine "$f"); first=0; else args+=(sine mix "$f"); fi
    args+=(triangle mix "$(calc "$f * 2.003")")
  done
  gen "$1" synth "$3s" "${args[@]}" lowpass 2500 tremolo 0.3 12 vol 0.9 \
    fade h "$(release "$3" 0.9)" "$3s" "$(release "$3" 1.1)"
}

# Bell: a struck tone with a bright inharmonic partial that fades first.
v_bell() {
  local f
  f=$(hz "$2")
  partials "$1" "$3" "$f" 1.0 "$(calc "$f * 2")" 0.35 "$(calc "$f * 2.76")" 0.2 -- \
    fade l 0.002 "$3s" "$(($3 - $(samples 0.003)))s"
}

# Electric piano: sine with a soft octave and a quick bright attack, for the lobby radio.
v_ep() {
  local args=() note f first=1
  for note in ${2//+/ }; do
    f=$(hz "$note")
    if [ $first -eq 1 ]; then args+=(sine "$f"); first=0; else args+=(sine mix "$f"); fi
    args+=(sine mix "$(calc "$f * 2")" triangle mix "$f")
  done
  gen "$1" synth "$3s" "${args[@]}" lowpass 3000 tremolo 4.5 25 vol 0.9 \
    fade q 0.004 "$3s" "$(($3 * 8 / 10))s"
}

# Brass: detuned saws, for the fanfares.
v_brass() {
  local args=() note f first=1
  for note in ${2//+/ }; do
    f=$(hz "$note")
    if [ $first -eq 1 ]; then args+=(saw "$f"); first=0; else args+=(saw mix "$f"); fi
    args+=(saw mix "$(calc "$f * 1.004")" square mix "$(calc "$f * 0.998")")
  done
  gen "$1" synth "$3s" "${args[@]}" lowpass 2600 lowpass 3200 vol 0.8 \
    fade t 0.03 "$3s" "$(release "$3" 0.09)"
}

# Chord stab: short squares, for off-beat chords.
v_stab() {
  local args=() note f first=1
  for note in ${2//+/ }; do
    f=$(hz "$note")
    if [ $first -eq 1 ]; then args+=(square "$f"); first=0; else args+=(square mix "$f"); fi
  done
  gen "$1" synth "$3s" "${args[@]}" lowpass 2400 lowpass 3500 vol 0.8 \
    fade l 0.003 "$3s" "$(($3 * 9 / 10))s"
}

# Flute-like lead: a soft sine with a breath of its octave, slow in and out, for the story music.
v_flute() {
  local f
  f=$(hz "$2")
  partials "$1" "$3" "$f" 0.7 "$(calc "$f * 2")" 0.12 "$(calc "$f * 3")" 0.05 -- \
    tremolo 5 12 fade h "$(release "$3" 0.12)" "$3s" "$(release "$3" 0.25)"
}

# Drums, one letter a sound: K kick, S snare, H closed hat, O open hat, R rim click, T low tom
# (a timpani for the fanfares), C crash cymbal.
v_drum() {
  local len=$3
  case "$2" in
    K)
      gen "$1.a.wav" synth 0.25 sine 150:44 fade l 0 0.25 0.23
      gen "$1.b.wav" synth 0.012 whitenoise lowpass 3000 fade l 0 0.012 0.011
      mix "$1.c.wav" 0.85 "$1.a.wav" 0.12 "$1.b.wav"
      fx "$1.c.wav" "$1" $(fit "$len")
      ;;
    S)
      gen "$1.a.wav" synth 0.16 whitenoise highpass 1000 lowpass 7000 fade l 0 0.16 0.15
      gen "$1.b.wav" synth 0.09 sine 210:160 fade l 0 0.09 0.085
      mix "$1.c.wav" 0.9 "$1.a.wav" 0.6 "$1.b.wav"
      fx "$1.c.wav" "$1" $(fit "$len")
      ;;
    H) gen "$1" synth 0.04 whitenoise highpass 7000 vol 0.9 fade l 0 0.04 0.036 $(fit "$len") ;;
    O) gen "$1" synth 0.2 whitenoise highpass 6500 vol 0.8 fade l 0 0.2 0.19 $(fit "$len") ;;
    R) gen "$1" synth 0.03 whitenoise bandpass 2500 600h vol 1.8 fade l 0 0.03 0.028 $(fit "$len") ;;
    T)
      gen "$1.a.wav" synth 0.45 sine 98:82 fade l 0.002 0.45 0.43
      gen "$1.b.wav" synth 0.03 brownnoise lowpass 900 fade l 0 0.03 0.028
      mix "$1.c.wav" 0.8 "$1.a.wav" 0.25 "$1.b.wav"
      fx "$1.c.wav" "$1" $(fit "$len")
      ;;
    C) gen "$1" synth 3 whitenoise highpass 4500 lowpass 12000 vol 0.8 fade l 0 3 2.95 $(fit "$len") ;;
    *)
      echo "lib.sh: unknown drum '$2'" >&2
      return 1
      ;;
  esac
  rm -f "$1".?.wav
}

# ---------------------------------------------------------------------------------------------
# Voices of the astronauts: sung vowels, made as a buzzing saw (the vocal cords) through three
# resonances (the formants that make a vowel a vowel). No words, just cartoon exclamations.

# Formants (Hz) of a small, bright voice.
FORMANT_A="850 1400 2900"
FORMANT_E="560 2150 3000"
FORMANT_I="360 2650 3400"
FORMANT_O="560 950 2700"
FORMANT_U="400 880 2500"

# vowel OUT SECONDS PITCH "F1 F2 F3" [EFFECT...]: PITCH is Hz or a sweep A:B; the effects (a bend
# for a pitch contour, say) shape the buzz before the formants.
vowel() {
  local out=$1 dur=$2 pitch=$3 f1 f2 f3
  read -r f1 f2 f3 <<<"$4"
  shift 4
  gen "$out.src.wav" synth "$dur" saw "$pitch" saw mix "$(calc_sweep "$pitch" 1.004)" vol 0.7 "$@"
  fx "$out.src.wav" "$out.f1.wav" bandpass "$f1" 3q bandpass "$f1" 3q
  fx "$out.src.wav" "$out.f2.wav" bandpass "$f2" 5q bandpass "$f2" 5q
  fx "$out.src.wav" "$out.f3.wav" bandpass "$f3" 6q
  mix "$out.mix.wav" 0.7 "$out.f1.wav" 0.45 "$out.f2.wav" 0.2 "$out.f3.wav" 0.06 "$out.src.wav"
  fx "$out.mix.wav" "$out" fade q 0.025 "$dur" 0.07
  rm -f "$out".src.wav "$out".f?.wav "$out".mix.wav
}

# calc_sweep PITCH FACTOR: a pitch or sweep A:B scaled by FACTOR (the detuned second buzz).
calc_sweep() {
  if [[ $1 == *:* ]]; then
    echo "$(calc "${1%%:*} * $2"):$(calc "${1#*:} * $2")"
  else
    calc "$1 * $2"
  fi
}

# breath OUT SECONDS FREQ: the "h" before a vowel, noise around the vowel's second formant.
breath() { gen "$1" synth "$2" whitenoise bandpass "$3" 2q vol 0.35 fade q 0.01 "$2" 0.015; }

# vibrato SECONDS RATE CENTS: bend segments (delay,cents,length, one after the other) that wobble
# the pitch by +-CENTS at RATE Hz for SECONDS; put them after any other bend of the same effect.
vibrato() {
  awk -v d="$1" -v r="$2" -v c="$3" 'BEGIN {
    half = 0.5 / r; t = 0; s = c; first = 1
    while (t + half <= d) {
      printf "%s0,%d,%.4f", (first ? "" : " "), (first ? s : 2 * s), half
      first = 0; t += half; s = -s
    }
  }'
}
