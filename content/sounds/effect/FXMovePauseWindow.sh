# The pause window sliding in or out (0.8 s): a servo whirr with the air of the panel moving.
render() {
  gen "$WORK/servo.wav" synth 0.8 saw 95:150 square mix 190:300 lowpass 700 lowpass 900 tremolo 22 25 \
    fade h 0.1 0.8 0.3
  gen "$WORK/air.wav" synth 0.8 pinknoise bandpass 1100 1.5q flanger 0 4 -20 70 1.2 sine 25 lin \
    fade h 0.25 0.8 0.4
  mix "$1" 0.45 "$WORK/servo.wav" 0.35 "$WORK/air.wav"
}
peak_db=-8
