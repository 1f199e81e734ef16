// The plug-in's texts as the code page 936 bytes the host receives. Typed
// here on their own, not made from hardware_vorn/texts.txt, so that the
// suites compare the bytes the plug-in gives with the bytes it should give.
#pragma once

namespace vorn_test {

constexpr const char* kModuleFileKey = ".\\hardware_VORN";
constexpr const char* kHeaderFileKey = "project\\hardware_vorn\\hardware_VORN";

// 加载动态库ThirdInOne.dll失败！
constexpr const char* kText43 =
    "\xBC\xD3\xD4\xD8\xB6\xAF\xCC\xAC\xBF\xE2ThirdInOne.dll\xCA\xA7\xB0\xDC\xA3\xA1";
// VORN三合一
constexpr const char* kText44 = "VORN\xC8\xFD\xBA\xCF\xD2\xBB";
// The host base's own name of a device, "未命名设备".
constexpr const char* kHostDeviceName = "\xCE\xB4\xC3\xFC\xC3\xFB\xC9\xE8\xB1\xB8";
// VORN三合一读卡器检测失败-打开端口失败
constexpr const char* kText130 =
    "VORN\xC8\xFD\xBA\xCF\xD2\xBB\xB6\xC1\xBF\xA8\xC6\xF7\xBC\xEC\xB2\xE2\xCA\xA7\xB0\xDC"
    "-\xB4\xF2\xBF\xAA\xB6\xCB\xBF\xDA\xCA\xA7\xB0\xDC";
// 指定的硬件不支持这种卡类型！
constexpr const char* kText169 =
    "\xD6\xB8\xB6\xA8\xB5\xC4\xD3\xB2\xBC\xFE\xB2\xBB\xD6\xA7\xB3\xD6\xD5\xE2\xD6\xD6\xBF\xA8"
    "\xC0\xE0\xD0\xCD\xA3\xA1";
// VORN三合一读卡器读卡失败！
constexpr const char* kText312 =
    "VORN\xC8\xFD\xBA\xCF\xD2\xBB\xB6\xC1\xBF\xA8\xC6\xF7\xB6\xC1\xBF\xA8\xCA\xA7\xB0\xDC\xA3\xA1";
// 不支持的接口
constexpr const char* kText497 = "\xB2\xBB\xD6\xA7\xB3\xD6\xB5\xC4\xBD\xD3\xBF\xDA";
// 未知错误！
constexpr const char* kText522 = "\xCE\xB4\xD6\xAA\xB4\xED\xCE\xF3\xA3\xA1";

}  // namespace vorn_test
