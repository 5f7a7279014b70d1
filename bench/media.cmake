# Benchmarks of media/.
