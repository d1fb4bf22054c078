"""The Python that the benchmark (bench/) and the judge of a dictionary
(judge/) share: the measurement of programs in rounds (measure.py) and the
lines fitted to the terminal (terminal.py).  Their scripts put the root of
the clone on PYTHONPATH."""
