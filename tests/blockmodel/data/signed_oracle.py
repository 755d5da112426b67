"""Exhaustive oracle for the signed-network partitionings.

Reads a JSON problem from the file named by the first argument and prints
two lines: the smallest error over every assignment of the vertices to the
clusters, and the errors of the given partitions (blank separated).

Problem: {"criterion": "balance" | "relaxed" | "twomode", "n": n, "m": rows
(twomode), "k": clusters (kr for twomode), "kc": column clusters, "alpha": a,
"nullBlocks": b, "penalty": p, "location": 0/1/2, "positiveDiagonal": bool,
"lines": [[i, j, value, edge], ...] (i the tail of an arc), "partitions":
[[class of vertex 1, ...], ...]}.
"""
import itertools
import json
import sys

import numpy as np


def assignments(problem):
    n = problem["n"]
    if problem["criterion"] == "twomode":
        m, kr, kc = problem["m"], problem["k"], problem["kc"]
        rows = np.array(list(itertools.product(range(1, kr + 1), repeat=m)), dtype=np.int64)
        cols = np.array(list(itertools.product(range(kr + 1, kr + kc + 1), repeat=n - m)),
                        dtype=np.int64)
        return np.hstack([np.repeat(rows, len(cols), axis=0), np.tile(cols, (len(rows), 1))])
    k = problem["k"]
    return np.array(list(itertools.product(range(1, k + 1), repeat=n)), dtype=np.int64)


def balance_errors(problem, z):
    alpha = problem["alpha"]
    neg = np.zeros(len(z))
    pos = np.zeros(len(z))
    for i, j, v, edge in problem["lines"]:
        times = 2.0 if edge else 1.0
        same = z[:, i - 1] == z[:, j - 1]
        if v < 0:
            neg += np.where(same, -v * times, 0.0)
        elif v > 0:
            pos += np.where(same, 0.0, v * times)
    return alpha * neg + (1 - alpha) * pos


def block_errors(problem, z):
    alpha, penalty = problem["alpha"], problem["penalty"]
    two = problem["criterion"] == "twomode"
    n = problem["n"]
    if two:
        m, kr, kc = problem["m"], problem["k"], problem["kc"]
        rows, cols = kr, kc
    else:
        rows = cols = problem["k"]
    a = np.arange(len(z))
    P = np.zeros((len(z), rows, cols))
    N = np.zeros((len(z), rows, cols))

    def add(r, c, v):
        if v > 0:
            np.add.at(P, (a, r, c), v)
        else:
            np.add.at(N, (a, r, c), -v)

    for i, j, v, edge in problem["lines"]:
        if v == 0:
            continue
        if two:
            add(z[:, i - 1] - 1, z[:, j - 1] - kr - 1, v)
        else:
            add(z[:, i - 1] - 1, z[:, j - 1] - 1, v)
            if edge:
                add(z[:, j - 1] - 1, z[:, i - 1] - 1, v)
    if two:
        rs = np.stack([(z[:, :m] == r + 1).sum(axis=1) for r in range(rows)], axis=1)
        cs = np.stack([(z[:, m:] == kr + c + 1).sum(axis=1) for c in range(cols)], axis=1)
        share = rs[:, :, None] * cs[:, None, :] / float(m * (n - m))
    else:
        cs = np.stack([(z == c + 1).sum(axis=1) for c in range(rows)], axis=1)
        share = cs[:, :, None] * cs[:, None, :] / float(n * n)
    null = (1 - alpha) * P + alpha * N + penalty * (1 - share)
    signed = np.minimum((1 - alpha) * P, alpha * N)
    if not two and problem.get("positiveDiagonal"):
        for d in range(rows):
            signed[:, d, d] = alpha * N[:, d, d]
    total = signed.reshape(len(z), -1).sum(axis=1)
    b = problem.get("nullBlocks", 0)
    if b > 0:
        loc = 0 if two else problem.get("location", 0)
        allowed = [r * cols + c for r in range(rows) for c in range(cols)
                   if loc == 0 or (loc == 1 and r == c) or (loc == 2 and r != c)]
        flat_null = null.reshape(len(z), -1)[:, allowed]
        flat_signed = signed.reshape(len(z), -1)[:, allowed]
        order = np.argsort(flat_null, axis=1, kind="stable")[:, :min(b, len(allowed))]
        chosen = np.take_along_axis(flat_null - flat_signed, order, axis=1)
        total = total + chosen.sum(axis=1)
    return total


def main():
    with open(sys.argv[1]) as f:
        problem = json.load(f)
    errors = balance_errors if problem["criterion"] == "balance" else block_errors
    print(repr(float(errors(problem, assignments(problem)).min())))
    given = problem.get("partitions", [])
    if given:
        print(" ".join(repr(float(e)) for e in errors(problem, np.array(given, dtype=np.int64))))
    else:
        print()


main()
