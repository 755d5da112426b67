// The dense symmetric eigensolver's two long steps, in pieces that a stop
// can cut: the reduction of a symmetric matrix to tridiagonal form and the
// eigenvalues of the tridiagonal matrix. Each does exactly the arithmetic
// of LAPACK's routine of the same task (the same blocks, the same BLAS
// calls on the same operands, in the same order), so its results are those
// of that routine to the last bit, while it looks for a stop (CheckStop)
// after every column, every stretch of the trailing update and every
// iteration: a whole call of LAPACK's routine takes seconds on a matrix of
// some thousands.
#pragma once

namespace vexal {

// Reduces the symmetric matrix a (order n, column-major, leading dimension
// lda, its lower triangle) to tridiagonal form Q^T A Q = T, as LAPACK's
// dsytrd with uplo 'L': d the diagonal of T (n), e its subdiagonal (n - 1),
// the reflectors of Q below the subdiagonal of a with their factors tau
// (n - 1). Throws CommandStopped when a stop is asked for, std::bad_alloc
// when its workspace cannot be had.
void ReduceToTridiagonal(int n, double* a, int lda, double* d, double* e, double* tau);

// The eigenvalues of the symmetric tridiagonal matrix of diagonal d (n)
// and subdiagonal e (n - 1), ascending in d, as LAPACK's dsterf; e is
// destroyed. False when the iteration did not converge (d then holds the
// values found, unordered). Throws CommandStopped when a stop is asked for.
bool TridiagonalEigenvalues(int n, double* d, double* e);

}  // namespace vexal
