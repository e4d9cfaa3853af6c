#!/usr/bin/env python3
"""Checks that the documents still describe the tree they sit in.

- every path of the tree named in README.md or docs/*.md (in backticks or as a link) exists;
- every relative link resolves, and so does its anchor (a heading's GitHub anchor, or an
  explicit <a id="...">);
- every long option that `emecalc --help` prints appears in docs/guide.md and in the man page,
  and the guide and the man page show an example of the options people reach for most;
- every stage that `scripts/test.sh --list` names appears in docs/hacking.md.

Usage: check_docs.py SOURCE_FOLDER PROGRAM
Prints each finding and exits with 1 when there is one.
"""
import os
import re
import subprocess
import sys

top, program = sys.argv[1], sys.argv[2]
os.chdir(top)
findings = []

documents = ['README.md'] + sorted(
    os.path.join('docs', name) for name in os.listdir('docs') if name.endswith('.md'))

# The top-level folders and files of the tree: a backticked word that starts with one of them
# names a path of the tree. (build/ and the like are made by the build, not kept in the tree.)
tree_roots = ('src/', 'tests/', 'scripts/', 'docs/', 'bench/', 'fuzz/', 'packaging/', 'cmake/',
              'python/', '.ci/')


def slug(heading):
    """The anchor GitHub gives a heading: lower case, punctuation dropped, blanks as dashes."""
    text = re.sub(r'`|\*\*|__', '', heading.strip()).lower()
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def anchors_of(path):
    anchors, counts = set(), {}
    in_code = False
    with open(path, encoding='utf-8') as f:
        for line in f:
            if line.startswith('```'):
                in_code = not in_code
                continue
            if in_code:
                continue
            heading = re.match(r'#{1,6}\s+(.*?)\s*#*\s*$', line)
            if heading:
                base = slug(heading.group(1))
                n = counts.get(base, 0)
                counts[base] = n + 1
                anchors.add(base if n == 0 else f'{base}-{n}')
            for explicit in re.findall(r'<a\s+(?:id|name)="([^"]+)"', line):
                anchors.add(explicit)
    return anchors


def strip_code_blocks(text):
    return re.sub(r'^```.*?^```', '', text, flags=re.S | re.M)


for document in documents:
    with open(document, encoding='utf-8') as f:
        text = f.read()
    prose = strip_code_blocks(text)
    folder = os.path.dirname(document)

    for word in re.findall(r'`([^`\s]+)`', prose):
        path = word.rstrip('.,:;)')
        if path.startswith(tree_roots) and not any(c in path for c in '*<>$'):
            if not os.path.exists(path.split(':')[0]):
                findings.append(f'{document}: names {path}, which is not in the tree')

    for target in re.findall(r'\]\(([^)\s]+)(?:\s+"[^"]*")?\)', prose):
        if re.match(r'[a-z]+:', target):
            continue  # an address of the web, or mailto:
        path, _, anchor = target.partition('#')
        resolved = os.path.normpath(os.path.join(folder, path)) if path else document
        if not os.path.exists(resolved):
            findings.append(f'{document}: links to {target}, which does not exist')
            continue
        if anchor:
            if not resolved.endswith('.md'):
                findings.append(f'{document}: links to an anchor of {resolved}, not a document')
            elif anchor not in anchors_of(resolved):
                findings.append(f'{document}: links to {target}, whose anchor is not there')

help_text = subprocess.run([program, '--help'], check=True, capture_output=True,
                           text=True).stdout
options = sorted(set(re.findall(r'(?<![\w-])--[a-z][a-z-]*', help_text)))
with open('docs/guide.md', encoding='utf-8') as f:
    guide = f.read()
with open('docs/emecalc.1', encoding='utf-8') as f:
    manual = f.read().replace('\\-', '-')
for option in options:
    if not re.search(re.escape(option) + r'(?![\w-])', guide):
        findings.append(f'docs/guide.md does not show {option} of --help')
    if not re.search(re.escape(option) + r'(?![\w-])', manual):
        findings.append(f'the man page does not show {option} of --help')
for option in ('--format', '--header', '--sweep', '--moon'):
    for name, text in (('docs/guide.md', guide), ('the man page', manual)):
        if not re.search(r'emecalc --(solve|moon)\b.*' + re.escape(option), text):
            findings.append(f'{name} has no example of {option}')
for word in ('tx_power_w', 'tx_feedline_loss_db', 'tx_antenna_gain_dbi', 'path_loss_db',
             'rx_antenna_gain_dbi', 'rx_feedline_loss_db', 'rx_noise_figure_db',
             'rx_bandwidth_hz', 'snr_db'):
    for name, text in (('docs/guide.md', guide), ('the man page', manual)):
        if word not in text:
            findings.append(f'{name} does not name {word}')
with open('README.md', encoding='utf-8') as f:
    if 'MIT' not in f.read():
        findings.append('README.md does not name the licence')

stages = subprocess.run(['bash', 'scripts/test.sh', '--list'], check=True, capture_output=True,
                        text=True).stdout.split('\n')
with open('docs/hacking.md', encoding='utf-8') as f:
    hacking = f.read()
for line in stages:
    if line.strip():
        stage = line.split()[0]
        if f'`{stage}`' not in hacking:
            findings.append(f'docs/hacking.md does not describe the stage {stage}')

for finding in findings:
    print(finding, file=sys.stderr)
sys.exit(1 if findings else 0)
