#!/usr/bin/env python3
"""Writes the thirteen camera setting tables of tethered shooting (app/Resources/CameraControl/*.plist):
the protocol numbers of exposure modes, apertures, shutter speeds, ISO speeds and the other camera
settings with their texts per make and the device codes the capture companion reads.
Usage: scripts/make-camera-tables.py app/Resources/CameraControl"""
import math, plistlib, sys, os
out = sys.argv[1]
M = '"'
def hx(v): return "0x%02X" % (v & 0xFF)
def write(name, field, title, modes, settings):
    root = {}
    if field is not None: root["field"] = field
    if title is not None: root["name"] = title
    if modes: root["mode"] = modes
    root["settings"] = settings
    with open(os.path.join(out, name), "wb") as f:
        plistlib.dump(root, f, fmt=plistlib.FMT_XML, sort_keys=False)
def entry(value, canon=None, nikon=None, text=None, text_nikon=None, **extra):
    e = {"value": value}
    if canon is not None: e["canon"] = canon
    if nikon is not None: e["nikon"] = nikon
    if text is not None: e["text"] = text
    if text_nikon is not None: e["text_nikon"] = text_nikon
    e.update(extra)
    return e

# Exposure modes.
ae = [(1,"0x00",0,"Program"),(2,"0x01",2,"Shutter Speed Priority"),(3,"0x02",1,"Aperture Priority"),(4,"0x03",3,"Manual"),
      (5,"0x04",None,"Bulb"),(6,"0x05",None,"Auto Depth of Field"),(7,"0x06",None,"Depth of Field"),(8,"0x07",None,"Registered"),
      (9,"0x08",None,"Locked"),(10,"0x09",5,"Auto"),(11,"0x0A",10,"Night Scene Portrait"),(12,"0x0B",9,"Sports"),
      (13,"0x0C",6,"Portrait"),(14,"0x0D",7,"Landscape"),(15,"0x0E",8,"Close Up"),(16,"0x0F",13,"Flash Off"),
      (17,"0x10",None,"Creative Auto"),(18,None,12,None),(19,None,14,"Scene"),(20,None,11,"Night View"),
      (21,"0x13",None,"Creative Mode Auto"),(22,"0x14",None,"Video Record"),(23,None,15,"User Mode 1"),(24,None,16,"User Mode 2"),
      (25,None,17,"Effects"),(26,"0x16",None,"Scene Intelligent Auto")]
write("AEModeValues.plist","ae_mode","Mode",None,[entry(v,c,n,t) for v,c,n,t in ae])

# Apertures: four steps a stop (whole, third, half, two thirds) from f/1.0, one stop of three.
ap_texts = ["0.0","1.0","1.1","1.2","1.2","1.4","1.6","1.8","1.8","2.0","2.2","2.5","2.5","2.8","3.2","3.5","3.5","4.0","4.5","4.5","5.0","5.6","6.3","6.7","7.1","8.0","9.0","9.5","10","11","13","14","16","18","19","20","22","25","27","29","32","36","38","40","45","51","54","57","64","72","76","80","91","1.3","1.5","1.7","1.9","2.1","2.3","2.4","2.6","2.7","2.9","3.0","3.1","3.3","3.4","3.6","3.7","3.8","3.9","4.1","4.2","4.3","4.4","4.6","4.7","4.8","4.9","5.1","5.2","5.3","5.4","5.5","1.0","2.0","3.0","4.0","5.0","6.0","7.0","8.0","9.0"]
assert len(ap_texts) == 93
codes = []
for stop in range(7): codes += [8+8*stop+s for s in (0,3,4,5)]
codes += [8+8*7+s for s in (0,3,5)]
for stop in range(8,13): codes += [8+8*stop+s for s in (0,3,4,5)]
codes += [8+8*13]
assert len(codes) == 52 and codes[-1] == 0x70
ap = [entry(1, nikon="0", text="0.0")]
for i, t in enumerate(ap_texts[1:53]):

    ap.append(entry(i+2, hx(codes[i]), t.rstrip("0").rstrip(".") if "." in t else t, t))
for i, t in enumerate(ap_texts[53:]):
    ap.append(entry(54+i, nikon=t, text=t))
write("ApertureValues.plist","aperture","Aperture",[3,4,5],ap)

write("AutoFocusModeValues.plist","auto_focus_mode","Auto Focus Mode",None,
      [entry(1,"0x00",1,"One Shot"),entry(2,"0x01",2,"AI Servo"),entry(3,"0x02",3,"AI Focus"),entry(4,"0x03",0,"Manual")])

err = [(1,"0x00008D01",137,"Out of focus"),(2,"0x00008D07",None,"No Room on card"),(3,"0x00000007",None,"Camera Not Supported"),
       (4,None,None,"Wrong API"),(5,None,None,"Invalid Bracket"),(6,"0x00000081",152,"Camera is busy"),
       (7,None,None,"Setting the image quality is not available with this camera."),
       (8,None,None,"In order to turn on Video Mode the camera must be in Video record mode"),
       (9,None,None,"In order to turn off Video Mode the camera must not be in Video record mode"),
       (10,None,None,"In order to record video the camera must have a memory card installed"),
       (11,None,256,"You cannot take a picture because the mirror is up."),(12,"0x0000A101",135,"Battery Too Low")]
write("ErrorValues.plist",None,None,None,[entry(v,c,n,t) for v,c,n,t in err])

# Exposure compensation.
ec_texts = ["+5.0","+4.7","+4.3","+4.0","+3.7","+3.3","+3.0","+2.7","+2.6","+2.5","+2.3","+2.0","+1.7","+1.6","+1.5","+1.3","+1.0","+0.7","+0.6","+0.5","+0.3","0.0","-0.3","-0.5","-0.6","-0.7","-1.0","-1.3","-1.5","-1.6","-1.7","-2.0","-2.3","-2.5","-2.6","-2.7","-3.0","-3.3","-3.7","-4.0","-4.3","-4.7","-5.0","+3.5","+4.5","-3.5","-4.5"]
step = {"0":0,"3":3,"5":4,"6":5,"7":5}
ec = []
for i, t in enumerate(ec_texts):
    v = i+1
    sign = -1 if t.startswith("-") else 1
    whole, tenth = t.lstrip("+-").split(".")
    canon = None
    if v not in (8,13,18,26,31,36):
        canon = hx(sign*(8*int(whole)+step[tenth]))
    ec.append(entry(v, canon, "+0.0" if t == "0.0" else t, t))
write("ExposureCompValues.plist","exposure_compensation","Exposure Compensation",[1,2,3],ec)

# ISO speeds.
iso_texts = ["6","12","25","50","100","125","160","200","250","320","400","500","640","800","1000","1250","1600","2000","2500","3200","4000","5000","6400","8320","9600","10240","12800","25600","Auto","280","500","560","1100","2200","4500","Lo-1","Lo-0.7","Lo-0.5","Lo-0.3","Hi-0.3","Hi-0.5","Hi-0.7","Hi-1.0","Hi-2.0","140","Hi-1.0","8000","10000","51200","Hi-3.0","102400","16000","20000","32000","40000","64000","81200","Hi-1.0","Hi-2.0","Hi-4.0","Hi-5.0","64","80"]
assert len(iso_texts) == 63
def iso_code(n):
    stops = math.log2(n/100.0)
    whole = math.floor(stops + 0.1)
    frac = stops - whole
    s = 0 if frac < 0.2 else 3 if frac < 0.42 else 4 if frac < 0.6 else 5
    return 0x48 + 8*whole + s
canon_iso = set(range(1,29)) | {47,48,49,51,52,53,54,55,56,62,63}
nikon_special = {12:"50", 24:"Hi-0.3", 43:"Hi-1.0", 46:"H 1.0", 58:"Hi 1.0", 36:"LO-1"}
iso = []
for i, t in enumerate(iso_texts):
    v = i+1
    if v == 29:
        iso.append(entry(29,"0x00","Auto","Auto")); continue
    canon = hx(iso_code(int(t))) if v in canon_iso and t.isdigit() else None
    nikon = None if v <= 4 else nikon_special.get(v, t)
    iso.append(entry(v, canon, nikon, t))
assert iso[0]["canon"] == "0x28" and iso[4]["canon"] == "0x48" and iso[50]["canon"] == "0x98", (iso[0], iso[4], iso[50])
write("ISOSpeedValues.plist","iso_speed","ISO Speed",[1,2,3,4,5],iso)

write("LiveViewAFModeValues.plist","live_preview_af_mode","Live View Focus Mode",None,
      [entry(1,"0x00",None,"Quick Mode"),entry(2,"0x01",2,"Live Mode","Normal Area"),entry(3,"0x02",0,"Live Face Mode","Face"),
       entry(4,None,1,"Wide Area"),entry(5,None,100,"Hand-Held"),entry(6,None,101,"Tripod")])

# Image quality.
q_texts = {1:"Large",2:"Medium 1",3:"Medium 2",4:"Small",5:"Raw",6:"Raw+Large",7:"Raw+Medium 1",8:"Raw+Medium 2",9:"Raw+Small",10:"SRAW",11:"SRAW+L",12:"SRAW+Medium 1",13:"SRAW+Medium 2",14:"SRAW+Small",15:"SRAW+Large Fine",16:"SRAW+Large Normal",17:"SRAW+Medium Fine",18:"SRAW+Medium Normal",19:"SRAW+Small Fine",20:"SRAW+Small Normal",21:"Large Fine",22:"Medium Fine",23:"Small Fine",24:"Large Normal",25:"Medium Normal",26:"Small Normal",27:"RAW",28:"RAW+Large Fine",29:"RAW+Medium Fine",30:"RAW+Small Fine",31:"RAW+Large Normal",32:"RAW+Medium Normal",33:"RAW+Small Normal",34:"SRAW1",35:"SRAW1+Large Fine",36:"SRAW1+Large Normal",37:"SRAW1+Medium Fine",38:"SRAW1+Medium Normal",39:"SRAW1+Small Fine",40:"SRAW1+Small Normal",41:"SRAW2",42:"SRAW2+Large Fine",43:"SRAW2+Large Normal",44:"SRAW2+Medium Fine",45:"SRAW2+Medium Normal",46:"SRAW2+Small Fine",47:"SRAW2+Small Normal",48:"MRAW+Large",49:"MRAW+Medium 1",50:"MRAW+Medium 2",51:"MRAW+Small",100:"Large",101:"Medium 1",102:"Medium 2",103:"Small",104:"Raw",105:"Raw+Large",106:"Raw+Medium 1",107:"Raw+Medium 2",108:"Raw+Small",109:"Large Fine",110:"Medium Fine",111:"Small Fine",112:"Large Normal",113:"Medium Normal",114:"Small Normal",115:"RAW",116:"RAW+Large Fine",117:"RAW+Medium Fine",118:"RAW+Small Fine",119:"RAW+Large Normal",120:"RAW+Medium Normal",121:"RAW+Small Normal",122:"Large",123:"Middle 1",124:"Middle 2",125:"Small",126:"Large Fine",127:"Large Normal",128:"Middle Fine",129:"Middle Normal",130:"Small Fine",131:"Small Normal",132:"RAW",133:"SRAW1",134:"SRAW2",135:"Large",136:"Small1 Fine",137:"Small1 Normal",138:"Small2",139:"Small3",200:"Large TIF",201:"Medium TIF",202:"Small TIF",203:"RAW",204:"RAW+Large JPG Fine",205:"RAW+Large JPG Normal",206:"RAW+Large JPG Basic",207:"RAW+Medium JPG Fine",208:"RAW+Medium JPG Normal",209:"RAW+Medium JPG Basic",210:"RAW+Small JPG Fine",211:"RAW+Small JPG Normal",212:"RAW+Small JPG Basic",213:"Large JPG Fine",214:"Large JPG Normal",215:"Large JPG Basic",216:"Medium JPG Fine",217:"Medium JPG Normal",218:"Medium JPG Basic",219:"Small JPG Fine",220:"Small JPG Normal",221:"Small JPG Basic"}
assert len(q_texts) == 113
def nikon_quality(t):
    size = {"Large":"L","Medium":"M","Small":"S"}
    if t.endswith("TIF"): return size[t.split()[0]] + "_TIFF-RGB"
    if t == "RAW": return "RAW"
    if t.startswith("RAW+"):
        s, _, grade = t[4:].split()
        return size[s] + "_RAW + JPEG " + grade
    s, _, grade = t.split()
    return size[s] + "_JPEG " + grade
qual = [entry(v, nikon=nikon_quality(t), text=t) if v >= 200 else entry(v, text=t) for v, t in sorted(q_texts.items())]
write("QualityValues.plist","quality","Image Quality",None,qual)

write("SaveToValues.plist","save_to","Save To",None,
      [entry(1,"0x1",None,"Save to camera"),entry(2,"0x2",None,"Save to computer"),entry(3,"0x3",None,"Save to computer and camera")])
write("ShootingModeValues.plist","shooting_mode","Shooting Mode",None,
      [entry(1,"0x0",0,"Single"),entry(2,"0x1",None,"Continuous"),entry(3,"0x2",None,"Video"),entry(4,"0x5",1,"Continuous Low"),
       entry(5,"0x4",2,"Continuous High"),entry(6,None,4,"Mirror Up"),entry(8,None,7,"Live View")])

# Shutter speeds: four steps a stop from 30 s (0x10) to 1/8000 s (0xA0).
secs = ["30","25","20","20","15","13","10","10","8","6","6","5","4","3.2","3","2.5","2","1.6","1.3","1.3","1"]
tenths = ["8","7","6","5","4","3","3"]
fracs = ["1/4","1/5","1/6","1/6","1/8","1/10","1/10","1/13","1/15","1/20","1/20","1/25","1/30","1/40","1/45","1/50","1/60","1/80","1/90","1/100","1/125","1/160","1/180","1/200","1/250","1/320","1/350","1/400","1/500","1/640","1/750","1/800","1/1000","1/1250","1/1500","1/1600","1/2000","1/2500","1/3000","1/3200","1/4000","1/5000","1/6000","1/6400","1/8000"]
scodes = [0x10 + 8*(i//4) + (0,3,4,5)[i%4] for i in range(72)] + [0xA0]
sh = [entry(1,"0x0C","Bulb","Bulb")]
v = 2
for s in secs:
    sh.append(entry(v, hx(scodes[v-2]), s, s+M)); v += 1
nikon_tenths = {24:"1/1.3",25:"1/1.6",26:"1/2",27:"1/2.5",28:"1/3"}
for t in tenths:
    nt = nikon_tenths.get(v)
    sh.append(entry(v, hx(scodes[v-2]), nt if nt else "0"+M+t, "0"+M+t, nt)); v += 1
for f in fracs:
    sh.append(entry(v, hx(scodes[v-2]), f, f)); v += 1
assert v == 75 and sh[73]["canon"] == "0xA0"
for val, t, nik in [(75,"Lo","Lo"),(76,"Hi","Hi"),(77,"1/250","x 1/250"),(78,"1/3","1/3"),(79,"1.5"+M,"1.5"),(80,"1/1.5","1/1.5"),(81,"x 1/320","x 1/320"),(82,"Time","Time"),(83,"x 1/200","x 1/200")]:
    sh.append(entry(val, nikon=nik, text=t))
assert len(sh) == 83
write("ShutterValues.plist","shutter_speed","Shutter Speed",[2,4],sh)

write("VideoRecordingSizeValues.plist","video_recording_size","Video Recording Size",None,[])

wb = [(1,"0x0","Auto","Auto",None),(2,"0x1","Sunny","Daylight",None),(3,"0x2","Cloudy","Cloudy",None),(4,"0x3","Incandescent","Incandescent",None),
      (5,"0x4","Fluorescent","Fluorescent",None),(6,"0x5","Flash","Flash",None),(7,"0x6","Preset 0","Manual","Preset 0"),(8,"0x8","Shade","Shade",None),
      (9,"0x9","Color Temperature","Color Temperature",None),(10,"0xa",None,"Custom white balance: PC-1",None),(11,"0xb",None,"Custom white balance: PC-2",None),
      (12,"0xc",None,"Custom white balance: PC-3",None),(13,"0xf","Preset 1","Manual 2","Preset 1"),(14,"0x10","Preset 2","Manual 3","Preset 2"),
      (15,"0x12","Preset 3","Manual 4","Preset 3"),(16,"0x13","Preset 4","Manual 5","Preset 4"),(17,"0x14",None,"Custom white balance: PC-4",None),
      (18,"0x15",None,"Custom white balance: PC-5",None),(19,None,"Measure",None,"Measure"),(20,None,"Use Photo",None,"Use Photo"),
      (21,"0x6","Preset 5","Manual","Preset 5"),(22,"0x6","Preset 6","Manual","Preset 6"),(23,None,"Natural",None,"Natural")]
wbs = []
for val, c, n, t, tn in wb:
    e = entry(val, c, n, t, tn)
    if val in (19, 20): e["ignore"] = 1
    wbs.append(e)
write("WhiteBalanceValues.plist","white_balance","White Balance",[1,2,3,4,5],wbs)
