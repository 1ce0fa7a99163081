/*
 * Declares the part of gdiplus.dll's C interface that the backend calls. Objects are opaque
 * pointers that a create call hands back through its last parameter, and each must go to the
 * release call for its kind. Drawing code takes a graphics context from an image and draws through
 * it with a brush or pen, while the PNG code creates, locks and saves bitmaps. Apart from startup
 * itself, calls work only between GdiplusStartup and GdiplusShutdown. Layouts, values and
 * signatures must match the DLL exactly, as a mismatch would still compile.
 */
#pragma once
// Private to gfx's Windows backend: the few entries of gdiplus.dll's flat interface it calls,
// declared with the library's own types and values. Include after <windows.h>.

#include <windows.h>

#include <memory>

namespace gdip {

using Status = int;                               // 0: Ok
using REAL = float;
using ARGB = DWORD;
using PixelFormat = INT;

// These stay incomplete, so the compiler sees no kinship between them: passing a GpBitmap as a
// GpImage, or a GpSolidFill as a GpBrush, takes a cast.
struct GpGraphics;
struct GpImage;
struct GpBitmap;                                  // an image
struct GpBrush;
struct GpSolidFill;                               // a brush
struct GpPen;

inline constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
// Colour is already scaled by alpha here: white at alpha 128 reads as about 128 in each colour
// channel.
inline constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

inline constexpr int SmoothingModeNone = 3;
inline constexpr int SmoothingModeAntiAlias = 4;
inline constexpr int CombineModeReplace = 0;
inline constexpr int MatrixOrderPrepend = 0;
// Pen widths follow the world transform; under a pure translation, width 2 stays two pixels.
inline constexpr int UnitWorld = 0;
inline constexpr UINT ImageLockModeRead = 1;

struct StartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct Rect {
    INT X, Y, Width, Height;
};

struct BitmapData {
    UINT Width;
    UINT Height;
    // Bytes from one row to the next, negative when rows run bottom-up, so row offsets need signed
    // arithmetic.
    INT Stride;
    PixelFormat Format;
    void* Scan0;
    UINT_PTR Reserved;
};

// The PNG encoder among the built-in codecs.
inline constexpr CLSID PngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

extern "C" {
Status WINAPI GdiplusStartup(ULONG_PTR* token, StartupInput const* input, void* output);
void WINAPI GdiplusShutdown(ULONG_PTR token);

// The bitmap draws on the caller's scan0 without copying it, so that memory must outlive the
// bitmap.
Status WINAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                        GpBitmap** bitmap);
Status WINAPI GdipCreateBitmapFromFile(WCHAR const* file, GpBitmap** bitmap);
Status WINAPI GdipDisposeImage(GpImage* image);
Status WINAPI GdipGetImageWidth(GpImage* image, UINT* width);
Status WINAPI GdipGetImageHeight(GpImage* image, UINT* height);
// A successful lock needs GdipBitmapUnlockBits with the same BitmapData, and Scan0 is valid only
// until then.
Status WINAPI GdipBitmapLockBits(GpBitmap* bitmap, Rect const* rect, UINT flags, PixelFormat format, BitmapData* data);
Status WINAPI GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data);
Status WINAPI GdipSaveImageToFile(GpImage* image, WCHAR const* file, CLSID const* encoder, void const* parameters);

Status WINAPI GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
Status WINAPI GdipDeleteGraphics(GpGraphics* graphics);
Status WINAPI GdipSetSmoothingMode(GpGraphics* graphics, int mode);
Status WINAPI GdipResetWorldTransform(GpGraphics* graphics);
Status WINAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, int order);
Status WINAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, int combine);

Status WINAPI GdipCreateSolidFill(ARGB colour, GpSolidFill** brush);
Status WINAPI GdipDeleteBrush(GpBrush* brush);
Status WINAPI GdipCreatePen1(ARGB colour, REAL width, int unit, GpPen** pen);
Status WINAPI GdipDeletePen(GpPen* pen);

// Angles are in degrees, clockwise from the x axis.
Status WINAPI GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                          REAL start, REAL sweep);
Status WINAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status WINAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status WINAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
Status WINAPI GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
}

// Owners of the flat interface's objects.
struct ImageDeleter {
    void operator()(GpBitmap* image) const { GdipDisposeImage(reinterpret_cast<GpImage*>(image)); }
};
using Image = std::unique_ptr<GpBitmap, ImageDeleter>;

inline GpImage* AsImage(GpBitmap* bitmap) { return reinterpret_cast<GpImage*>(bitmap); }

}
