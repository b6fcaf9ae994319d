"""Launches of quorl with --remote-config on one data folder.

The sample document picks stage order 1; the bot must clear every stage in
that order, the order must stay when a later launch's document says 0, and the
same document served by `python3 -m http.server` must give the same order.

    python3 remote_config_launch_test.py QUORL ASSETS_DIR WORK_DIR
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import time
import urllib.request

QUORL, ASSETS, WORK = sys.argv[1:4]
SAMPLE = os.path.join(ASSETS, "remote", "sample.json")
SAMPLE_ORDER0 = os.path.join(ASSETS, "remote", "sample_order0.json")
MEMORY_PAIRS = [("cat cut-out", "cat's target"), ("archery", "trophy")]


def fail(message, *outputs):
    print(message)
    for out in outputs:
        print("----\n" + out)
    sys.exit(1)


def data_dir(name):
    path = os.path.join(WORK, name)
    shutil.rmtree(path, ignore_errors=True)
    return path


def play(data, remote=None, seconds=1200):
    """The stage names by stage number of one launch, as the bot cleared them."""
    command = [QUORL, "--headless", "--autoplay", "--seconds", str(seconds), "--fixed-dt", "0.016667", "--seed", "3",
               "--data-dir", data, "--assets", ASSETS]
    if remote:
        command += ["--remote-config", remote]
    run = subprocess.run(command, capture_output=True, text=True)
    if run.returncode != 0:
        fail("quorl exited with %d" % run.returncode, run.stdout, run.stderr)
    names = {}
    for number, name in re.findall(r"^stage (\d+) (.+?): \d+ tr", run.stdout, re.M):
        names.setdefault(int(number), name)
    return names, run.stdout


def order(names):
    return [names[n] for n in sorted(names)]


authored, out0 = play(data_dir("remote-none"))
first, out1 = play(data_dir("remote-file"), SAMPLE)
if sorted(authored) != list(range(1, len(authored) + 1)) or sorted(first) != sorted(authored):
    fail("not every stage was cleared", out0, out1)
if sorted(order(first)) != sorted(order(authored)) or order(first) == order(authored):
    fail("the sample document did not pick another order of the same stages", out0, out1)
if order(first)[0] != order(authored)[0]:
    fail("the tutorial stage is not first", out1)
for a, b in MEMORY_PAIRS:
    if order(first).index(a) > order(first).index(b):
        fail("%s is played after %s" % (a, b), out1)

again, out2 = play(os.path.join(WORK, "remote-file"), SAMPLE_ORDER0, seconds=60)
if any(again[n] != first[n] for n in again):
    fail("the second launch changed the order chosen on the first", out1, out2)

port_probe = socket.socket()
port_probe.bind(("127.0.0.1", 0))
port = port_probe.getsockname()[1]
port_probe.close()
server = subprocess.Popen([sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1", "--directory",
                           os.path.join(ASSETS, "remote")], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    url = "http://127.0.0.1:%d/sample.json" % port
    for _ in range(100):
        try:
            urllib.request.urlopen(url, timeout=1).read()
            break
        except OSError:
            time.sleep(0.05)
    served, out3 = play(data_dir("remote-http"), url)
    if order(served) != order(first):
        fail("the served document gave another order than the file", out1, out3)
finally:
    server.terminate()
    server.wait()
print("order 1: " + ", ".join(order(first)))
