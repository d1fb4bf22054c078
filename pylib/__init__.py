"""The Python that the benchmark (bench/) and the judge of a dictionary
(judge/) share: the measurement of programs in rounds (measure.py), the
lines fitted to the terminal (terminal.py), speller's output read
(summary.py) and where the clone's lists and texts are (tree.py).  Their
scripts put the root of the clone on PYTHONPATH."""
