// The tridiagonal reduction and the tridiagonal eigenvalues in stoppable
// pieces. The steps follow LAPACK's dsytrd (with its panel routine dlatrd)
// and dsterf line by line, on the same BLAS and LAPACK building blocks, so
// that the results are bit for bit those of the whole routines: the layout
// must not move because it can now be stopped. This source is compiled
// without contracted multiply-adds for the same reason.
//
// The reduction and eigenvalue steps below are a C++ rendering of LAPACK
// 3.11's dsytrd, dlatrd and dsterf, which carry this notice:
//
// Copyright (c) 1992-2022 The University of Tennessee and The University
//                         of Tennessee Research Foundation.  All rights
//                         reserved.
// Copyright (c) 2000-2022 The University of California Berkeley. All
//                         rights reserved.
// Copyright (c) 2006-2022 The University of Colorado Denver.  All rights
//                         reserved.
//
// Redistribution and use in source and binary forms, with or without
// modification, are permitted provided that the following conditions are
// met:
//
// - Redistributions of source code must retain the above copyright
//   notice, this list of conditions and the following disclaimer.
//
// - Redistributions in binary form must reproduce the above copyright
//   notice, this list of conditions and the following disclaimer listed
//   in this license in the documentation and/or other materials
//   provided with the distribution.
//
// - Neither the name of the copyright holders nor the names of its
//   contributors may be used to endorse or promote products derived from
//   this software without specific prior written permission.
//
// The copyright holders provide no reassurances that the source code
// provided does not infringe any patent, copyright, or any other
// intellectual property rights of third parties.  The copyright holders
// disclaim any liability to any recipient for claims brought against
// recipient by any third party for infringement of that parties
// intellectual property rights.
//
// THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS
// "AS IS" AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT
// LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR
// A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT
// OWNER OR CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL,
// SPECIAL, EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT
// LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE,
// DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY
// THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT
// (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE
// OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.

#include "drawing/dense_tridiagonal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "core/stop.h"

// The Fortran interfaces of the BLAS and LAPACK routines the pieces call
// (OpenBLAS exports them; the character arguments carry their lengths at
// the end, as gfortran passes them).
extern "C" {
void dgemv_(const char* trans, const int* m, const int* n, const double* alpha, const double* a, const int* lda,
            const double* x, const int* incx, const double* beta, double* y, const int* incy, std::size_t);
void dsymv_(const char* uplo, const int* n, const double* alpha, const double* a, const int* lda, const double* x,
            const int* incx, const double* beta, double* y, const int* incy, std::size_t);
void dscal_(const int* n, const double* alpha, double* x, const int* incx);
double ddot_(const int* n, const double* x, const int* incx, const double* y, const int* incy);
void daxpy_(const int* n, const double* alpha, const double* x, const int* incx, double* y, const int* incy);
void dsyr2k_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha, const double* a,
             const int* lda, const double* b, const int* ldb, const double* beta, double* c, const int* ldc,
             std::size_t, std::size_t);
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, std::size_t, std::size_t);
void dlarfg_(const int* n, double* alpha, double* x, const int* incx, double* tau);
void dsytd2_(const char* uplo, const int* n, double* a, const int* lda, double* d, double* e, double* tau, int* info,
             std::size_t);
int ilaenv_(const int* ispec, const char* name, const char* opts, const int* n1, const int* n2, const int* n3,
            const int* n4, std::size_t, std::size_t);
double dlamch_(const char* cmach, std::size_t);
double dlanst_(const char* norm, const int* n, const double* d, const double* e, std::size_t);
double dlapy2_(const double* x, const double* y);
void dlae2_(const double* a, const double* b, const double* c, double* rt1, double* rt2);
void dlascl_(const char* type, const int* kl, const int* ku, const double* cfrom, const double* cto, const int* m,
             const int* n, double* a, const int* lda, int* info, std::size_t);
void dlasrt_(const char* id, const int* n, double* d, int* info, std::size_t);
}

namespace vexal {

namespace {

constexpr int kOne = 1;
constexpr double kPlus = 1, kMinus = -1, kZero = 0;

// Column-major element (i, j), 1-based as in the routines followed.
inline double& At(double* a, int lda, int i, int j) {
  return a[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(lda)];
}

// dlatrd, lower: reduces the first nb columns of the order-n matrix a to
// tridiagonal form and returns in w the matrix of the update of the rest.
// One check per column: each costs a product of the trailing matrix with a
// vector.
void ReducePanel(int n, int nb, double* a, int lda, double* e, double* tau, double* w, int ldw) {
  for (int i = 1; i <= nb; ++i) {
    CheckStop();
    const int rows = n - i + 1, done = i - 1;
    dgemv_("N", &rows, &done, &kMinus, &At(a, lda, i, 1), &lda, &At(w, ldw, i, 1), &ldw, &kPlus, &At(a, lda, i, i),
           &kOne, 1);
    dgemv_("N", &rows, &done, &kMinus, &At(w, ldw, i, 1), &ldw, &At(a, lda, i, 1), &lda, &kPlus, &At(a, lda, i, i),
           &kOne, 1);
    if (i >= n) continue;
    const int below = n - i;
    dlarfg_(&below, &At(a, lda, i + 1, i), &At(a, lda, std::min(i + 2, n), i), &kOne, &tau[i - 1]);
    e[i - 1] = At(a, lda, i + 1, i);
    At(a, lda, i + 1, i) = 1;
    dsymv_("L", &below, &kPlus, &At(a, lda, i + 1, i + 1), &lda, &At(a, lda, i + 1, i), &kOne, &kZero,
           &At(w, ldw, i + 1, i), &kOne, 1);
    dgemv_("T", &below, &done, &kPlus, &At(w, ldw, i + 1, 1), &ldw, &At(a, lda, i + 1, i), &kOne, &kZero,
           &At(w, ldw, 1, i), &kOne, 1);
    dgemv_("N", &below, &done, &kMinus, &At(a, lda, i + 1, 1), &lda, &At(w, ldw, 1, i), &kOne, &kPlus,
           &At(w, ldw, i + 1, i), &kOne, 1);
    dgemv_("T", &below, &done, &kPlus, &At(a, lda, i + 1, 1), &lda, &At(a, lda, i + 1, i), &kOne, &kZero,
           &At(w, ldw, 1, i), &kOne, 1);
    dgemv_("N", &below, &done, &kMinus, &At(w, ldw, i + 1, 1), &ldw, &At(w, ldw, 1, i), &kOne, &kPlus,
           &At(w, ldw, i + 1, i), &kOne, 1);
    dscal_(&below, &tau[i - 1], &At(w, ldw, i + 1, i), &kOne);
    const double alpha = -0.5 * tau[i - 1] * ddot_(&below, &At(w, ldw, i + 1, i), &kOne, &At(a, lda, i + 1, i), &kOne);
    daxpy_(&below, &alpha, &At(a, lda, i + 1, i), &kOne, &At(w, ldw, i + 1, i), &kOne);
  }
}

// The lower triangle of the order-m matrix c less v w^T + w v^T (v, w of
// k columns), as dsyr2k does it, in stretches of columns: each stretch's
// diagonal block by dsyr2k, the rows below it by two products, a check
// before each. The stretches hold some millions of multiply-adds.
void UpdateTrailing(int m, int k, const double* v, int ldv, const double* w, int ldw, double* c, int ldc) {
  const int width = std::max(32, static_cast<int>((1 << 19) / std::max(m, 1)) / 32 * 32);
  for (int j = 0; j < m; j += width) {
    CheckStop();
    const int cols = std::min(width, m - j), below = m - j - cols;
    double* block = c + j + static_cast<std::size_t>(j) * static_cast<std::size_t>(ldc);
    dsyr2k_("L", "N", &cols, &k, &kMinus, v + j, &ldv, w + j, &ldw, &kPlus, block, &ldc, 1, 1);
    if (below == 0) continue;
    dgemm_("N", "T", &below, &cols, &k, &kMinus, v + j + cols, &ldv, w + j, &ldw, &kPlus, block + cols, &ldc, 1, 1);
    dgemm_("N", "T", &below, &cols, &k, &kMinus, w + j + cols, &ldw, v + j, &ldv, &kPlus, block + cols, &ldc, 1, 1);
  }
}

}  // namespace

void ReduceToTridiagonal(int n, double* a, int lda, double* d, double* e, double* tau) {
  if (n <= 0) return;
  const int none = -1, blockSize = 1, crossover = 3;
  int nb = ilaenv_(&blockSize, "DSYTRD", "L", &n, &none, &none, &none, 6, 1), nx = n;
  if (nb > 1 && nb < n) {
    nx = std::max(nb, ilaenv_(&crossover, "DSYTRD", "L", &n, &none, &none, &none, 6, 1));
    if (nx >= n) nx = n;
  } else {
    nb = 1;
  }
  // The panel's update matrix: n rows of nb columns (what dsytrd asks as
  // its workspace).
  std::vector<double> work;
  if (nx < n) work.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(nb));
  const int ldw = n;
  int i = 1;
  for (; i <= n - nx; i += nb) {
    ReducePanel(n - i + 1, nb, &At(a, lda, i, i), lda, &e[i - 1], &tau[i - 1], work.data(), ldw);
    UpdateTrailing(n - i - nb + 1, nb, &At(a, lda, i + nb, i), lda, work.data() + nb, ldw,
                   &At(a, lda, i + nb, i + nb), lda);
    for (int j = i; j <= i + nb - 1; ++j) {
      At(a, lda, j + 1, j) = e[j - 1];
      d[j - 1] = At(a, lda, j, j);
    }
  }
  // The last columns (fewer than the crossover) unblocked, as dsytrd does.
  CheckStop();
  const int rest = n - i + 1;
  int info = 0;
  dsytd2_("L", &rest, &At(a, lda, i, i), &lda, &d[i - 1], &e[i - 1], &tau[i - 1], &info, 1);
}

bool TridiagonalEigenvalues(int n, double* dd, double* ee) {
  if (n <= 1) return true;
  // 1-based views, as in the routine followed.
  double* const d = dd - 1;
  double* const e = ee - 1;
  constexpr int kMaxIterations = 30;
  const double eps = dlamch_("E", 1), eps2 = eps * eps, safmin = dlamch_("S", 1), safmax = 1 / safmin;
  const double ssfmax = std::sqrt(safmax) / 3, ssfmin = std::sqrt(safmin) / eps2;
  const int nmaxit = n * kMaxIterations, kZeroBand = 0;
  int info = 0, jtot = 0, l1 = 1, iscale = 0, l = 0, m = 0, lsv = 0, lend = 0, lendsv = 0;
  double sigma = 0, anorm = 0, p = 0, rte = 0, rt1 = 0, rt2 = 0, r = 0, c = 0, s = 0, gamma = 0;
  // Scales the rows first .. first + count - 1 of d or e from one norm to
  // another (dlascl on a column).
  auto scale = [&](double from, double to, int count, double* x) {
    dlascl_("G", &kZeroBand, &kZeroBand, &from, &to, &count, &kOne, x, &n, &info, 1);
  };
  // One step of the implicit iteration from the shift of the 2 x 2 block at
  // l; `down` sweeps from m down to l (QL), otherwise from m up to l (QR).
  // Each costs a pass over the block: the check before it.
  auto sweep = [&](bool down) {
    CheckStop();
    ++jtot;
    rte = std::sqrt(e[down ? l : l - 1]);
    sigma = ((down ? d[l + 1] : d[l - 1]) - p) / (2 * rte);
    r = dlapy2_(&sigma, &kPlus);
    sigma = p - (rte / (sigma + std::copysign(r, sigma)));
    c = 1;
    s = 0;
    gamma = d[m] - sigma;
    p = gamma * gamma;
    if (down) {
      for (int i = m - 1; i >= l; --i) {
        const double bb = e[i];
        r = p + bb;
        if (i != m - 1) e[i + 1] = s * r;
        const double oldc = c;
        c = p / r;
        s = bb / r;
        const double oldgam = gamma, alpha = d[i];
        gamma = c * (alpha - sigma) - s * oldgam;
        d[i + 1] = oldgam + (alpha - gamma);
        p = c != 0 ? (gamma * gamma) / c : oldc * bb;
      }
      e[l] = s * p;
    } else {
      for (int i = m; i <= l - 1; ++i) {
        const double bb = e[i];
        r = p + bb;
        if (i != m) e[i - 1] = s * r;
        const double oldc = c;
        c = p / r;
        s = bb / r;
        const double oldgam = gamma, alpha = d[i + 1];
        gamma = c * (alpha - sigma) - s * oldgam;
        d[i] = oldgam + (alpha - gamma);
        p = c != 0 ? (gamma * gamma) / c : oldc * bb;
      }
      e[l - 1] = s * p;
    }
    d[l] = sigma + gamma;
  };

next_block:  // look for a block of the matrix that splits off
  if (l1 > n) goto sort;
  if (l1 > 1) e[l1 - 1] = 0;
  for (m = l1; m <= n - 1; ++m)
    if (std::fabs(e[m]) <= (std::sqrt(std::fabs(d[m])) * std::sqrt(std::fabs(d[m + 1]))) * eps) {
      e[m] = 0;
      goto split;
    }
  m = n;
split:
  l = l1;
  lsv = l;
  lend = m;
  lendsv = lend;
  l1 = m + 1;
  if (lend == l) goto next_block;
  {
    const int size = lend - l + 1;
    anorm = dlanst_("M", &size, &d[l], &e[l], 1);
  }
  iscale = 0;
  if (anorm == 0) goto next_block;
  if (anorm > ssfmax) {
    iscale = 1;
    scale(anorm, ssfmax, lend - l + 1, &d[l]);
    scale(anorm, ssfmax, lend - l, &e[l]);
  } else if (anorm < ssfmin) {
    iscale = 2;
    scale(anorm, ssfmin, lend - l + 1, &d[l]);
    scale(anorm, ssfmin, lend - l, &e[l]);
  }
  for (int i = l; i <= lend - 1; ++i) e[i] = e[i] * e[i];
  // QL where the block's top end is the larger, QR otherwise.
  if (std::fabs(d[lend]) < std::fabs(d[l])) {
    lend = lsv;
    l = lendsv;
  }
  if (lend >= l) {
    for (;;) {  // QL: the eigenvalues found at the top
      if (l != lend) {
        for (m = l; m <= lend - 1; ++m)
          if (std::fabs(e[m]) <= eps2 * std::fabs(d[m] * d[m + 1])) break;
      } else {
        m = lend;
      }
      if (m < lend) e[m] = 0;
      p = d[l];
      if (m == l) {
        d[l] = p;
        l = l + 1;
        if (l <= lend) continue;
        break;
      }
      if (m == l + 1) {
        rte = std::sqrt(e[l]);
        dlae2_(&d[l], &rte, &d[l + 1], &rt1, &rt2);
        d[l] = rt1;
        d[l + 1] = rt2;
        e[l] = 0;
        l = l + 2;
        if (l <= lend) continue;
        break;
      }
      if (jtot == nmaxit) break;
      sweep(true);
    }
  } else {
    for (;;) {  // QR: the eigenvalues found at the bottom
      for (m = l; m >= lend + 1; --m)
        if (std::fabs(e[m - 1]) <= eps2 * std::fabs(d[m] * d[m - 1])) break;
      if (m < lend + 1) m = lend;
      if (m > lend) e[m - 1] = 0;
      p = d[l];
      if (m == l) {
        d[l] = p;
        l = l - 1;
        if (l >= lend) continue;
        break;
      }
      if (m == l - 1) {
        rte = std::sqrt(e[l - 1]);
        dlae2_(&d[l], &rte, &d[l - 1], &rt1, &rt2);
        d[l] = rt1;
        d[l - 1] = rt2;
        e[l - 1] = 0;
        l = l - 2;
        if (l >= lend) continue;
        break;
      }
      if (jtot == nmaxit) break;
      sweep(false);
    }
  }
  // Undo the scaling of the block.
  if (iscale == 1) scale(ssfmax, anorm, lendsv - lsv + 1, &d[lsv]);
  if (iscale == 2) scale(ssfmin, anorm, lendsv - lsv + 1, &d[lsv]);
  if (jtot < nmaxit) goto next_block;
  for (int i = 1; i <= n - 1; ++i)
    if (e[i] != 0) ++info;
  return info == 0;

sort:
  dlasrt_("I", &n, &d[1], &info, 1);
  return info == 0;
}

}  // namespace vexal
