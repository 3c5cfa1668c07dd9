// The many-nodes run: a BBS with many nodes on a small machine, where
// several callers reply at once. Each node quotes a 5 MB message and
// checks the quote; 8 or 32 nodes start together, held to 2 or 5 CPUs
// with taskset, once with the default thread count and once with
// --threads=1, the two taking turns round after round.
#pragma once

#include <string>

// Measures and prints the figures and their targets; returns how many
// targets were missed, and adds how many were set to targetsSet.
int MeasureManyNodes(const std::string& citemakr, const std::string& scratch, int rounds, int& targetsSet);
