#!/usr/bin/env python3
"""Checks that the documents still describe the tree they sit in.

- every path of the tree named in README.md or docs/*.md (in backticks or as a link) exists;
- every relative link resolves, and so does its anchor (a heading's GitHub anchor, or an
  explicit <a id="...">);
- every long option that `PROGRAM --help` prints has an example in docs/guide.md (a line of a
  code block that runs emecalc with it) and appears in the man page, which also shows the
  options of the Moon in examples; both name the nine quantities;
- the README gives the two commands of its quick start, the worked example, the Moon in an
  example and the licence;
- every stage that `scripts/test.sh --list` names appears in docs/hacking.md, and every folder
  of the table of scripts/check_layout.sh is a row of the architecture's table there, with the
  same folders in its "may use" column.

Usage: check_docs.py SOURCE_FOLDER PROGRAM
Prints each finding and exits with 1 when there is one.
"""
import os
import re
import subprocess
import sys

top, program = sys.argv[1], os.path.abspath(sys.argv[2])
os.chdir(top)
findings = []

documents = ['README.md'] + sorted(
    os.path.join('docs', name) for name in os.listdir('docs') if name.endswith('.md'))

# A backticked word that starts with one of the tree's top folders, or is one of its top files,
# names a path of the tree. (build/ and the like are made by the build, not kept in the tree.)
tree_roots = ('src/', 'tests/', 'scripts/', 'docs/', 'bench/', 'fuzz/', 'packaging/', 'cmake/',
              '.ci/')
tree_files = ('LICENSE', '.clang-format', '.clang-tidy', 'setup.py', 'pyproject.toml')
nine_names = ('tx_power_w', 'tx_feedline_loss_db', 'tx_antenna_gain_dbi', 'path_loss_db',
              'rx_antenna_gain_dbi', 'rx_feedline_loss_db', 'rx_noise_figure_db',
              'rx_bandwidth_hz', 'snr_db')


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def slug(heading):
    """The anchor GitHub gives a heading: lower case, punctuation dropped, blanks as dashes."""
    text = re.sub(r'`|\*\*|__', '', heading.strip()).lower()
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def anchors_of(path):
    anchors, counts = set(), {}
    in_code = False
    for line in read(path).split('\n'):
        if line.lstrip().startswith('```'):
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


def code_blocks(text):
    """The lines of the fenced code blocks, a line continued with a backslash joined to the next."""
    blocks = re.findall(r'^[ \t]*```[^\n]*\n(.*?)^[ \t]*```', text, flags=re.S | re.M)
    return [line for block in blocks for line in re.sub(r'\\\n', ' ', block).split('\n')]


def prose_of(text):
    return re.sub(r'^[ \t]*```.*?^[ \t]*```', '', text, flags=re.S | re.M)


# The paths, links and anchors of every document.
for document in documents:
    prose = prose_of(read(document))
    folder = os.path.dirname(document)

    for word in re.findall(r'`([^`\s]+)`', prose):
        path = word.rstrip('.,:;)')
        if (path.startswith(tree_roots) or path in tree_files) and not any(
                c in path for c in '*<>$…'):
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

# The options of --help: an example of each in the guide, each in the man page.
help_text = subprocess.run([program, '--help'], check=True, capture_output=True,
                           text=True).stdout
options = sorted(set(re.findall(r'(?<![\w-])--[a-z][a-z-]*', help_text)))
guide = read('docs/guide.md')
guide_examples = [line for line in code_blocks(guide) if re.search(r'\bemecalc\b', line)]
manual = read('docs/emecalc.1').replace('\\-', '-')


def shows(option, text):
    return re.search(re.escape(option) + r'(?![\w-])', text)


for option in options:
    if not any(shows(option, line) for line in guide_examples):
        findings.append(f'docs/guide.md has no example of {option} of --help')
    if not shows(option, manual):
        findings.append(f'the man page does not show {option} of --help')
for option in ('--format', '--header', '--sweep'):
    if not re.search(r'emecalc --solve.*' + re.escape(option), manual):
        findings.append(f'the man page has no example of {option}')
for option in ('--locator', '--position', '--dx', '--frequency', '--at', '--from', '--to',
               '--step', '--windows', '--min-elevation'):
    if not re.search(r'emecalc --moon.*' + re.escape(option) + r'(?![\w-])', manual):
        findings.append(f'the man page has no example of --moon with {option}')
if not re.search(r'emecalc --solve.* moon ', manual):
    findings.append('the man page has no example of moon in --solve')
for word in nine_names:
    for name, text in (('docs/guide.md', guide), ('the man page', manual)):
        if word not in text:
            findings.append(f'{name} does not name {word}')

# The README's own promises.
readme = read('README.md')
readme_examples = code_blocks(readme)
for command in ('./scripts/run.sh', './scripts/test.sh'):
    if not any(line.startswith(command) for line in readme_examples):
        findings.append(f'README.md does not give {command} in its quick start')
if not any('emecalc --solve 500 1 22 252 22 .5 .8 50 -1' in line for line in readme_examples):
    findings.append('README.md does not show the worked example on the command line')
if not any(re.search(r'emecalc --moon .*--locator', line) for line in readme_examples):
    findings.append('README.md has no example of --moon')
if 'MIT' not in readme:
    findings.append('README.md does not name the licence')

# The stages of the test run, and the folders of the layout check's table.
stages = subprocess.run(['bash', 'scripts/test.sh', '--list'], check=True, capture_output=True,
                        text=True).stdout.split('\n')
hacking = read('docs/hacking.md')
for line in stages:
    if line.strip():
        stage = line.split()[0]
        if f'`{stage}`' not in hacking:
            findings.append(f'docs/hacking.md does not describe the stage {stage}')

layout = dict(re.findall(r'^\s*\[(\w+)\]="([^"]*)"', read('scripts/check_layout.sh'), flags=re.M))
rows = {}
for row in re.findall(r'^\| `src/(\w+)/` \|.*\| ([^|]*) \|$', hacking, flags=re.M):
    rows[row[0]] = row[1]
for folder, uses in sorted(layout.items()):
    if folder not in rows:
        findings.append(f'docs/hacking.md has no row for src/{folder}/')
        continue
    written = set() if rows[folder].strip() == 'nothing' else {
        name.strip() for name in rows[folder].split(',')}
    if written != set(uses.split()):
        findings.append(f'docs/hacking.md says src/{folder}/ may use {rows[folder].strip()}; '
                        f'scripts/check_layout.sh says {uses or "nothing"}')
for folder in sorted(set(rows) - set(layout)):
    findings.append(f'docs/hacking.md has a row for src/{folder}/, which the layout check lacks')

for finding in findings:
    print(finding, file=sys.stderr)
sys.exit(1 if findings else 0)
