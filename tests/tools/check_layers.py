#!/usr/bin/env python3
"""Checks that every include of the library points down the module order.

The order is the table of docs/architecture.md, bottom row first: a row
whose first cell is a path in backquotes (`vorx/std/sync`) names a module,
and its last cell lists the modules it uses (by the same paths, without the
`vorx/` in front). A file belongs to the module with the longest path that
contains it. A file may include

  - files of its own module,
  - files of the layers vorx/core and vorx/alloc when its module stands
    above them,
  - files of the modules its row names, each of which must stand below it,

and, unless its module lies under vorx/std/sys, no operating-system header
(only the platform layer talks to the kernel): no C header but the
language-level ones below. Installed headers (all of them but the platform
layer's own, vorx/std/sys/pal) include no operating-system header either.

Usage: check_layers.py ROOT [--order FILE] [--expect FILE]. The order
defaults to ROOT/docs/architecture.md. Prints every include that breaks a
rule and exits 1 when there is one. With --expect, it exits 0 exactly when
the lines it prints are those of the expected file: how the fixture trees
under tests/tools/layering show that each kind of fault is found, and
nothing else.
"""
import os
import re
import sys

# The layers every module above them may use without naming them.
LAYERS = ('vorx/core', 'vorx/alloc')
SOURCE_SUFFIXES = ('.hpp', '.cpp', '.h', '.inc', '.def', '.S')
# C headers that belong to the language and the compiler, not to the system.
LANGUAGE_C_HEADERS = {'stddef.h', 'stdint.h', 'string.h', 'stdlib.h', 'unwind.h'}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
ROW = re.compile(r'^\|\s*`(vorx/[^`]+)`\s*\|(.*)\|\s*$')


def read_order(path):
    """[(module, set of used modules)], bottom first."""
    order = []
    for line in open(path, encoding='utf-8'):
        m = ROW.match(line)
        if not m:
            continue
        used = m.group(2).split('|')[-1]
        order.append((m.group(1), {'vorx/' + u for u in re.findall(r'`([^`]+)`', used)}))
    return order


def module_of(path, modules):
    best = None
    for mod in modules:
        if path == mod or path.startswith(mod + '/'):
            if best is None or len(mod) > len(best):
                best = mod
    return best


def main(argv):
    root = argv[1] if len(argv) > 1 else '.'
    order_file = os.path.join(root, 'docs/architecture.md')
    if '--order' in argv:
        order_file = argv[argv.index('--order') + 1]
    expected = None
    if '--expect' in argv:
        expected = open(argv[argv.index('--expect') + 1], encoding='utf-8').read().splitlines()
    order = read_order(order_file)
    inside = os.path.abspath(order_file).startswith(os.path.abspath(root) + os.sep)
    order_name = os.path.relpath(order_file, root) if inside else order_file
    rank = {mod: i for i, (mod, _) in enumerate(order)}
    uses = dict(order)
    for mod in uses:
        uses[mod] |= {layer for layer in LAYERS if layer in rank and rank[layer] < rank[mod]}
    problems = []
    for mod, used in order:
        for u in sorted(used - set(LAYERS)):
            if u not in rank:
                problems.append(f'{order_name}: {mod} uses {u}, which is not a module')
            elif rank[u] >= rank[mod]:
                problems.append(f'{order_name}: {mod} uses {u}, which does not stand below it')
    for folder, _, files in os.walk(os.path.join(root, 'vorx')):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(folder, name)
            path = os.path.relpath(full, root)
            mod = module_of(path, rank)
            if mod is None:
                problems.append(f'{path}: in no module')
                continue
            in_sys = mod.startswith('vorx/std/sys')
            installed_header = name.endswith('.hpp') and not mod.startswith('vorx/std/sys/pal')
            for number, line in enumerate(open(full, encoding='utf-8', errors='replace'), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                where = f'{path}:{number}: {target}'
                if target.startswith('vorx/'):
                    to = module_of(target, rank)
                    if to is None:
                        problems.append(f'{where}: in no module')
                    elif to != mod and to not in uses[mod]:
                        if rank[to] > rank[mod]:
                            problems.append(f'{where}: {to} stands above {mod}')
                        else:
                            problems.append(f'{where}: {mod} does not name {to} among what it uses')
                elif target.endswith('.h') and target not in LANGUAGE_C_HEADERS:
                    if not in_sys:
                        problems.append(f'{where}: an operating-system header outside the platform layer')
                    elif installed_header:
                        problems.append(f'{where}: an operating-system header in an installed header')
    for p in problems:
        print(p)
    if expected is not None:
        missed = [e for e in expected if e not in problems]
        for e in missed:
            print(f'not found: {e}')
        return 0 if not missed and len(problems) == len(expected) else 1
    if not problems:
        print(f'every include follows the module order of {order_name}')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
