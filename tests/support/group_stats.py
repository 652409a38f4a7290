#!/usr/bin/env python3
"""An independent reckoning of the group statistics, for the tests to hold the program against.

Usage: group_stats.py KEY LIMIT OUTDIR ANSWERFILE...
Reads a text key and text answer files (the letters A-E and *, as an answer file is read: the first
1024 bytes, at most 255 letters) or sheets (.mrk with strings shorter than 255, ASCII answers) and writes OUTDIR/stats.csv, OUTDIR/consensus.txt and
OUTDIR/extra.csv (file,Falsch,Leer,Perzentil). LIMIT is the pass limit in points, or "60" for
60 % of the scored questions. Straight from the definitions: two-pass means, sorted lists.
"""
import math
import os
import statistics
import sys


def letters(path, limit_bytes=None):
    data = open(path, 'rb').read()
    if path.endswith('.mrk'):
        # A sheet of short strings: its answers whole, upper-cased as the form takes them (ASCII here).
        return data[1:1 + data[0]].decode('ascii').upper()
    if limit_bytes is not None:
        data = data[:limit_bytes]
    out = [chr(b) for b in data if chr(b) in 'ABCDE*']
    return ''.join(out[:255])


def pearson(xs, ys):
    n = len(xs)
    if n < 2:
        return None
    mx = sum(xs) / n
    my = sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    if sxx == 0 or syy == 0:
        return None
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / math.sqrt(sxx * syy)


def main():
    key_path, limit_arg, outdir = sys.argv[1:4]
    files = sys.argv[4:]
    key = letters(key_path)[:255]
    answers = {f: letters(f, 1024) for f in files}
    scored = [q for q, k in enumerate(key) if k != '*']
    limit = math.floor(len(scored) * 0.6 + 0.999) if limit_arg == '60' else int(limit_arg)
    nq = max([len(key)] + [len(a) for a in answers.values()])

    def given(a, q):
        return a[q] if q < len(a) else ' '

    right = {f: [1 if q < len(key) and key[q] != '*' and given(a, q) == key[q] else 0 for q in range(nq)]
             for f, a in answers.items()}
    score = {f: sum(r) for f, r in right.items()}
    n = len(files)

    def fmt(v, places=4):
        return '' if v is None else f'{v:.{places}f}'

    rows = ['Frage,Lösung,A,B,C,D,E,Leer,Andere,Anteil richtig,Trennschärfe,Häufigste,Anteil häufigste']
    consensus = ''
    for q in range(nq):
        kinds = {c: 0 for c in 'ABCDE-?'}
        for a in answers.values():
            c = given(a, q)
            kinds[c if c in 'ABCDE' else '-' if c == ' ' else '?'] += 1
        is_scored = q < len(key) and key[q] != '*'
        share = sum(right[f][q] for f in files) / n if is_scored and n else None
        disc = None
        if is_scored:
            xs = [right[f][q] for f in files]
            ys = [score[f] - right[f][q] for f in files]
            disc = pearson(xs, ys)
        most = ''
        most_share = ''
        if n:
            top = max(kinds[c] for c in 'ABCDE-')
            tied = [c for c in 'ABCDE-' if kinds[c] == top]
            most = '/'.join(tied)
            most_share = fmt(top / n)
            clear = len(tied) == 1 and tied[0] != '-' and 2 * top > n
        else:
            clear = False
        consensus += tied[0] if n and clear else '*'
        rows.append(','.join([str(q + 1), key[q] if q < len(key) else ''] +
                             [str(kinds[c]) for c in 'ABCDE-?'] +
                             [fmt(share), fmt(disc), most, most_share]))
    scores = sorted(score.values())
    rows.append('')
    rows.append(f'Dateien,{n}')
    rows.append(f'Gewertete Fragen,{len(scored)}')
    rows.append(f'Mittelwert,{fmt(statistics.mean(scores) if n else None)}')
    rows.append(f'Standardabweichung,{fmt(statistics.stdev(scores) if n > 1 else None)}')
    rows.append(f'Median,{fmt(statistics.median(scores) if n else None)}')
    rows.append(f'Niedrigste,{min(scores) if n else ""}')
    rows.append(f'Höchste,{max(scores) if n else ""}')
    rows.append(f'Bestehensgrenze,{limit}')
    rows.append(f'Bestanden,{sum(1 for s in scores if s >= limit)}')
    undefined = 0
    for q in scored:
        if pearson([right[f][q] for f in files], [score[f] - right[f][q] for f in files]) is None:
            undefined += 1
    rows.append(f'Ohne Trennschärfe,{undefined}')
    with open(os.path.join(outdir, 'stats.csv'), 'w', encoding='utf-8', newline='') as out:
        out.write('\r\n'.join(rows) + '\r\n')
    with open(os.path.join(outdir, 'consensus.txt'), 'w', newline='') as out:
        out.write(consensus + '\n')
    with open(os.path.join(outdir, 'extra.csv'), 'w', encoding='utf-8', newline='') as out:
        for f in files:
            a = answers[f]
            empty = sum(1 for q in scored if given(a, q) == ' ')
            wrong = len(scored) - score[f] - empty
            below = sum(1 for s in scores if s < score[f])
            equal = sum(1 for s in scores if s == score[f])
            out.write(f'{f},{wrong},{empty},{100.0 * (below + 0.5 * equal) / n:.2f}\r\n')


if __name__ == '__main__':
    main()
