#!/usr/bin/env python3
# Writes the data-check fixtures (clean/ and broken/). Needs sox for the two sounds; the pictures
# are solid colours written by hand, so the bytes never change. Run it from anywhere.
import os, subprocess
root = os.path.dirname(os.path.abspath(__file__))
def w(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'w').write(text)
def png(path, size, color):
    # A solid RGBA picture, written by hand so the bytes never change.
    import struct, zlib
    os.makedirs(os.path.dirname(path), exist_ok=True)
    width, height = (int(n) for n in size.split('x'))
    rgba = bytes(int(color[i:i + 2], 16) for i in (1, 3, 5)) + b'\xff'
    raw = b''.join(b'\x00' + rgba * width for _ in range(height))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    open(path, 'wb').write(data)

def frame(name, x, y, w_, h, rotated=False, offset=(0, 0), source=None):
    source = source or (w_, h)
    return f'''            <key>{name}</key>
            <dict>
                <key>spriteOffset</key>
                <string>{{{offset[0]},{offset[1]}}}</string>
                <key>spriteSize</key>
                <string>{{{w_},{h}}}</string>
                <key>spriteSourceSize</key>
                <string>{{{source[0]},{source[1]}}}</string>
                <key>textureRect</key>
                <string>{{{{{x},{y}}},{{{w_},{h}}}}}</string>
                <key>textureRotated</key>
                <{'true' if rotated else 'false'}/>
            </dict>
'''
def plist(texture, frames):
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
    <dict>
        <key>frames</key>
        <dict>
{''.join(frames)}        </dict>
        <key>metadata</key>
        <dict>
            <key>format</key>
            <integer>3</integer>
            <key>textureFileName</key>
            <string>{texture}</string>
        </dict>
    </dict>
</plist>
'''
def font(name, page, skip=''):
    lines = [f'info face="{name}" size=8 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=0',
             'common lineHeight=8 base=7 scaleW=128 scaleH=64 pages=1 packed=0',
             f'page id=0 file="{page}"']
    chars = [c for c in range(32, 127) if chr(c) not in skip]
    lines.append(f'chars count={len(chars)}')
    for i, c in enumerate(chars):
        x, y = (i % 16) * 8, (i // 16) * 8
        wd = 0 if c == 32 else 6
        lines.append(f'char id={c} x={x} y={y} width={wd} height={wd} xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15')
    return '\n'.join(lines) + '\n'

body_box = '''<body>
  <image>{image}</image>
  <phbody density="1" bodytype="2" friction="true">
    <fixtures>
      <fixture shapetype="4">
        <box width="{hw}" height="{hh}" centerx="0" centery="0"/>
      </fixture>
    </fixtures>
  </phbody>
</body>
'''

# --- clean: everything the small inventory names, nothing else --------------------------------
c = root + '/clean/resources'
png(c + '/images-sd/pic.png', '16x16', '#ff9a2e')
png(c + '/images-sd/spritesheets/sheet.png', '64x32', '#35d0ff')
w(c + '/images-sd/spritesheets/sheet.plist', plist('sheet.png', [frame('frame_a.png', 2, 2, 16, 16), frame('frame_b.png', 20, 2, 16, 16)]))
w(c + '/meta/resources.xml', '''<resources>
  <package id="shared" description="pictures every scene shows">
    <resource type="0" name="pic.png"/>
  </package>
  <package id="volumeControlScene" description="the volume settings">
    <resource type="1" name="sheet"/>
    <packageRef name="shared"/>
  </package>
</resources>
''')
w(c + '/meta/box_body.xml', body_box.format(image='pic.png', hw=8, hh=8))
w(c + '/fonts-hd/font.fnt', font('Clean', 'font_0.png'))
png(c + '/fonts-hd/font_0.png', '128x64', '#ffffff')
os.makedirs(c + '/sounds/effect', exist_ok=True)
subprocess.check_call(['sox', '-n', '-r', '22050', '-c', '1', c + '/sounds/effect/beep.ogg', 'synth', '0.2', 'sine', '660', 'vol', '0.5'])

# --- broken: one fault of each kind ------------------------------------------------------------
b = root + '/broken/resources'
png(b + '/images-sd/pic.png', '16x16', '#ff9a2e')
png(b + '/images-sd/rock.png', '24x24', '#8a7f70')
png(b + '/images-sd/stray.png', '8x8', '#ffffff')
png(b + '/images-sd/spritesheets/sheet.png', '64x32', '#35d0ff')
w(b + '/images-sd/spritesheets/sheet.plist', plist('sheet.png', [
    frame('frame_a.png', 2, 2, 16, 16),
    frame('stray_frame.png', 60, 2, 16, 16),               # reaches past the 64-pixel-wide picture
    frame('turned.png', 20, 2, 8, 16, rotated=True),       # rotated
    frame('cut.png', 40, 2, 8, 8, offset=(1, 0), source=(10, 8)),  # trimmed
]))
png(b + '/images-sd/spritesheets/unloaded.png', '32x32', '#b04030')
w(b + '/images-sd/spritesheets/unloaded.plist', plist('unloaded.png', [frame('orphan.png', 2, 2, 16, 16), frame('frame_a.png', 2, 2, 16, 16)]))
w(b + '/meta/resources.xml', '''<resources>
  <package id="volumeControlScene" description="holds the sheet">
    <resource type="1" name="sheet"/>
    <packageRef name="nested"/>
  </package>
  <package id="empty" description="nothing at all"/>
  <package id="dangling" description="points nowhere">
    <resource name="pic.png"/>
    <packageRef name="nowhere"/>
  </package>
  <package id="gaps" description="items that do not resolve">
    <resource type="0" name="gone.png"/>
    <resource type="1" name="nosheet"/>
    <resource type="5" name="pic.png"/>
  </package>
  <package id="nested" description="declared after its user, with a reference of its own">
    <resource name="pic.png"/>
    <packageRef name="empty"/>
  </package>
</resources>
''')
w(b + '/meta/bad_body.xml', '''<body>
  <image>pic.png</image>
  <phbody density="1" bodytype="2">
    <fixtures scalex="1" scaley="1">
      <fixture shapetype="2"><points><p x="0" y="0"/><p x="1" y="0"/></points></fixture>
    </fixtures>
  </phbody>
</body>
''')
w(b + '/meta/blind_body.xml', body_box.format(image='unseen.png', hw=8, hh=8))
w(b + '/meta/rock_body.xml', body_box.format(image='rock.png', hw=12, hh=12))
w(b + '/meta/levels.xml', '''<levels>
  <worlds>
    <world name="venus" imageFile="" transitionImageFile="" gold="0" background="">
      <levels>
        <level id="1"><file>deco.tmx</file></level>
        <level id="3"><file>absent_map.tmx</file></level>
      </levels>
    </world>
  </worlds>
</levels>
''')
w(b + '/levels/deco.tmx', '''<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="20" height="15" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="space" tilewidth="32" tileheight="32" tilecount="2" columns="2">
  <image source="../images-sd/no_tiles.png" width="64" height="32"/>
 </tileset>
 <objectgroup name="Decorations">
  <object x="64" y="64"><properties><property name="image" value="nothere.png"/></properties></object>
 </objectgroup>
 <objectgroup name="Asteroids">
  <object x="96" y="96"><properties><property name="kinematic" value="true"/></properties></object>
 </objectgroup>
</map>
''')
w(b + '/fonts-hd/gappy.fnt', font('Gappy', 'gappy_0.png', skip='Q'))
png(b + '/fonts-hd/gappy_0.png', '128x64', '#ffffff')
w(b + '/fonts-hd/pageless.fnt', font('Pageless', 'nowhere_0.png'))
os.makedirs(b + '/sounds/effect', exist_ok=True)
open(b + '/sounds/effect/noise.ogg', 'wb').write(b'OggS this is not a vorbis stream at all' * 4)
os.makedirs(b + '/sounds/music', exist_ok=True)
subprocess.check_call(['sox', '-n', '-r', '22050', '-c', '1', b + '/sounds/music/short_loop.ogg', 'synth', '0.5', 'sine', '440', 'vol', '0.5'])

