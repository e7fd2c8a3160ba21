# Play button of the pre-game screen: the lift to the launch pad. A motor hum that rises, air
# rushing past, then a two-note chime when it arrives.
render() {
  gen "$WORK/motor.wav" synth 1.0 saw 70:125 saw mix 70.6:126 lowpass 500 lowpass 500 tremolo 14 35 \
    fade h 0.12 1.0 0.25
  gen "$WORK/air.wav" synth 1.0 pinknoise bandpass 900 1.2q flanger 0 3 0 70 0.6 sine 25 lin \
    fade h 0.3 1.0 0.35
  gen "$WORK/ding1.wav" synth 0.9 sine 1318.5 sine mix 2637 fade l 0.002 0.9 0.88
  gen "$WORK/ding2.wav" synth 1.0 sine 1046.5 sine mix 2093 fade l 0.002 1.0 0.98
  fx "$WORK/ding1.wav" "$WORK/d1.wav" pad 0.85
  fx "$WORK/ding2.wav" "$WORK/d2.wav" pad 1.05
  mix "$WORK/mix.wav" 0.35 "$WORK/motor.wav" 0.22 "$WORK/air.wav" 0.28 "$WORK/d1.wav" 0.28 "$WORK/d2.wav"
  fx "$WORK/mix.wav" "$1" reverb 30 50 40 100 0 -4
}
