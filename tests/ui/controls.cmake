# Tests of the controls Qt lacks.
