# Benchmarks of ui/.
