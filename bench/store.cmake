# Benchmarks of store/.
