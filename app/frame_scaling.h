// A live-view frame scaled to the display's device pixels with bilinear filtering, each pixel
// taken between the four frame pixels around its centre: as sharp as QPainter's smooth
// drawing for the small steps between a camera frame and the display. On x86-64 processors
// with SSSE3 it is computed with vector instructions at a good deal less cost than QPainter's;
// elsewhere, for frames with an alpha channel and for frames or displays of a few pixels,
// QPainter draws it.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <vector>

// Scales frames into pictures of a given size, keeping what it works out for one pair of
// sizes (where each target pixel falls) and its row buffers from frame to frame. A frame can
// also be scaled as its rows arrive (where scalesRows): only the last few rows are kept, so
// they are scaled while still in the processor's cache.
class FrameScaler {
  public:
    // Whether 32-bit frames of that size are scaled with vector instructions, and so can be
    // scaled row by row: on x86-64 with SSSE3, frames of at least 2 x 2 pixels into pictures
    // at least four pixels wide.
    static bool scalesRows(QSize from, QSize to);

    // The 32-bit frame (Format_RGB32 or Format_ARGB32) scaled into `target`, a Format_RGB32
    // picture of the size wanted, made opaque.
    void scale(const QImage& frame, QImage& target);

    // Starts scaling a Format_RGB32 frame of that size into `target` row by row, the rows
    // written into rowAt in order, at most `rowsAhead` beyond those that have arrived. False
    // when the memory for the kept rows cannot be had.
    bool startRows(QSize from, QImage& target, int rowsAhead);
    // Where source row y goes.
    uchar* rowAt(int y);
    // Source rows 0 to end - 1 have arrived: scales the target rows they complete. Returns
    // the number of target rows scaled so far.
    int rowsArrived(int end);

  private:
    void prepareFor(QSize from, QSize to);
    void prepareEights();
    void scaleTargetRow(int y, const uchar* first, const uchar* second);

    QSize from_;
    QSize to_;
    // Per target column: its first source column, and per channel the weights of the two.
    std::vector<int> columnFirst_;
    std::vector<int8_t> columnWeights_;
    // Per target row: its first source row and the share of the next, in 256ths.
    std::vector<int> rowFirst_;
    std::vector<int> rowShare_;
    std::vector<QRgb> blended_;
    // Where the processor has AVX-512 VBMI: per group of eight target pixels, its first source
    // pixel and the byte permutation that pairs its neighbours' channels.
    std::vector<int> eightBases_;
    std::vector<uint8_t> eightPermutations_;
    // Row by row: the last source rows, the target and the next target row to scale.
    QImage ring_;
    int ringRows_ = 0;
    uchar* ringBits_ = nullptr;
    qsizetype ringStride_ = 0;
    uchar* targetBits_ = nullptr;
    qsizetype targetStride_ = 0;
    int nextTarget_ = 0;
};

// The 32-bit frame scaled to that size, in Format_RGB32 and opaque.
QImage scaledBilinear(const QImage& frame, QSize size);
