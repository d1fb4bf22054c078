"""The Python that the benchmark (bench/) and the judge of a dictionary
(judge/) share: the measurement of programs in rounds (measure.py), the
lines fitted to the terminal (terminal.py) and speller's summary read
(summary.py).  Their scripts put the root of the clone on PYTHONPATH."""
