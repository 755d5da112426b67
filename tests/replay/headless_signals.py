"""Ctrl-C (SIGINT) and SIGTERM in the middle of a line of a headless run.

The program ends as the signal ends a program (status 130 or 143 in a
shell), the line it was running is undone: the file it was writing is not
there and no temporary file is left, and the session log holds the lines
done before it and nothing of it, so that it replays to those lines.

    headless_signals.py <program> <scratch folder>
"""
import os
import shutil
import signal
import subprocess
import sys
import time

PROGRAM, WORK = sys.argv[1], sys.argv[2]
MAKE = 'N 1 RNDNS  [2,3] (1000000)'
CASES = [
    # (signal, the long line, the file it writes)
    (signal.SIGINT, 'N 1 WN "out.net" 1 (1000000)', 'out.net'),
    (signal.SIGTERM, 'V 1 BETWEEN 1 (1000000)', None),
]
# What a run may leave besides its log: the start-up macro, the report file
# and the settings file.
KEPT = {'vexal.log', 'log1.log', 'rep1.rep', 'vexal.ini'}


def log_lines(folder):
    try:
        with open(os.path.join(folder, 'log1.log'), 'rb') as f:
            text = f.read().decode('latin-1')
    except FileNotFoundError:
        return []
    return [l.rstrip('\r') for l in text.split('\n')]


def commands(lines):
    """The command lines after the header, Msg lines aside."""
    out, header = [], True
    for l in lines:
        if header:
            header = l != ''
            continue
        if l and not l.startswith('Msg '):
            out.append(l)
    return out


failures = []
for sig, line, written in CASES:
    folder = os.path.join(WORK, sig.name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, 'vexal.log'), 'w', newline='') as f:
        f.write('\r\n'.join([MAKE, line, 'EXIT', '']))
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    proc = subprocess.Popen([PROGRAM], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    # The long line has begun once its block's title is logged after the
    # first line.
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline and proc.poll() is None:
        lines = log_lines(folder)
        if len(commands(lines)) == 1 and lines[-2].startswith('Msg ') and lines[-3] == MAKE:
            break
        time.sleep(0.01)
    if proc.poll() is not None:
        failures.append(f'{sig.name}: the program ended before the signal ({proc.returncode})')
        continue
    time.sleep(0.1)
    proc.send_signal(sig)
    try:
        _, err = proc.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        failures.append(f'{sig.name}: the program did not end')
        continue
    if proc.returncode not in (-sig, 128 + sig):
        failures.append(f'{sig.name}: status {proc.returncode}, stderr {err.decode(errors="replace")}')
    got = commands(log_lines(folder))
    if got != [MAKE]:
        failures.append(f'{sig.name}: the log holds {got}')
    rest = [l for l in log_lines(folder) if l]
    if not rest or rest[-1] != MAKE:
        failures.append(f'{sig.name}: the stopped line left its title in the log: {rest[-1:]}')
    left = set(os.listdir(folder)) - KEPT
    if left:
        failures.append(f'{sig.name}: files left: {sorted(left)}')
    if written and os.path.exists(os.path.join(folder, written)):
        failures.append(f'{sig.name}: {written} was written')

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
