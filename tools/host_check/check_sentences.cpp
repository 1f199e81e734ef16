// Every sentence of the host check's report, in Chinese and English, whole:
// a value goes into its place ({1}, {2}) in each language's own order.
#include "tools/host_check/check_report.h"

namespace host_check {

const Sentence kSentences[] = {
    {"verdict-ok", u8"[通过]", "[ok]"},
    {"verdict-failed", u8"[失败]", "[FAILED]"},
    {"found", u8"（实际：{1}）", "(found: {1})"},
    {"usage",
     u8"用法：vorn-host-check [--lang zh|en] [--keep] <hardware_VORN.dll> <模拟读卡器的 "
     u8"ThirdInOne.dll>",
     "usage: vorn-host-check [--lang zh|en] [--keep] <hardware_VORN.dll> <the simulated reader's "
     "ThirdInOne.dll>"},
    {"site",
     u8"检查在临时宿主文件夹 {1} 中进行，模拟读卡器上放着一张 EM 卡、一张 Mifare "
     u8"卡和一张身份证。",
     "The check runs in the scratch host folder {1}, with an EM card, a Mifare card and an "
     "identity card on the simulated reader."},
    {"site-failed", u8"无法建立临时宿主文件夹 {1}：{2}",
     "Cannot set up the scratch host folder {1}: {2}"},
    {"loaded", u8"插件 {1} 已加载。", "The plug-in {1} loaded."},
    {"registered", u8"插件加载时向设备管理器登记了一台设备。",
     "The plug-in registered one device with the device manager while it loaded."},
    {"reader-type", u8"设备报告的读卡器类型是 4。", "The device reports reader type 4."},
    {"interface-list", u8"getInterface（列表形式）按名称 {1} 找到读卡器的功能接口。",
     "getInterface (list form) finds the reader's function interface by the name {1}."},
    {"interface-single", u8"getInterface（单个形式）按名称 {1} 给出同一个功能接口。",
     "getInterface (single form) gives the same function interface by the name {1}."},
    {"initialised", u8"初始化成功，读卡器在端口 {1} 上应答。",
     "Initialisation succeeded: the reader answers on port {1}."},
    {"port-claimed", u8"端口 {1} 在设备管理器中登记为已占用。",
     "Port {1} is claimed in the device manager."},
    {"read-em", u8"读 EM 卡得到 13 项，第 5 项是卡号 {1}，其余为空。",
     "Reading an EM card gives 13 entries: entry 5 is the card number {1}, the others are empty."},
    {"read-mifare", u8"读 Mifare 卡得到 13 项，第 5 项是卡号 {1}，其余为空。",
     "Reading a Mifare card gives 13 entries: entry 5 is the card number {1}, the others are "
     "empty."},
    {"read-identity", u8"读身份证得到 13 项，第 5 项是身份证号 {1}。",
     "Reading the identity card gives 13 entries: entry 5 is the identity number {1}."},
    {"validity", u8"身份证的有效期分成起始日期 {1} 和截止日期 {2} 两项。",
     "The identity card's validity gives two entries: the start {1} and the end {2}."},
    {"head-file-name", u8"getHeadFileName 给出照片的文件名 {1}。",
     "getHeadFileName gives the photo's file name {1}."},
    {"photo", u8"照片已移到 {1}，是一个位图文件。", "The photo was moved to {1}, a bitmap file."},
    {"event", u8"读身份证后，事件 1002 发出了一次，带着读卡器本身和这次读到的 13 项。",
     "After the identity read, event 1002 came once, with the reader itself and the 13 entries of "
     "that read."},
    {"no-event", u8"读 EM 卡和 Mifare 卡时没有发出事件 1002。",
     "Reading the EM and the Mifare card raised no event 1002."},
    {"ic-poll", u8"IC 接口的 read 读到卡号 {1}。",
     "The IC interface's read gives the card number {1}."},
    {"beep", u8"设备基类和 IC 接口上的 beep 都返回 0。",
     "beep returns 0 through the device base and through the IC interface."},
    {"functions", u8"isFunctionEnabled 对 0、3、4、5 回答“是”，对其他值回答“否”。",
     "isFunctionEnabled answers yes for 0, 3, 4 and 5, and no for any other value."},
    {"card-types", u8"getSupportedCardType 给出卡类型 1、7、8，名称与宿主的 getCardName 相同。",
     "getSupportedCardType gives the card types 1, 7 and 8, named as the host's getCardName names "
     "them."},
    {"name-slots", u8"作为设备基类询问名称时得到宿主的回答“{1}”，作为读卡器类询问时得到“{2}”。",
     "Asked as the device base, the name is the host's answer \"{1}\"; asked as the reader class, "
     "it is \"{2}\"."},
    {"terminated", u8"终止后设备不再处于初始化状态。",
     "After termination the device is no longer initialised."},
    {"claim-kept", u8"终止后端口 {1} 仍登记为已占用：占用从不归还。",
     "After termination port {1} is still claimed: claims are never given back."},
    {"reinitialised", u8"再次初始化成功，又在读卡器自己的端口 {1} 上。",
     "Initialising again succeeded, on the reader's own port {1} again."},
    {"no-release", u8"没有任何设备向 setComUsed 或 setUsbUsed 传入 false。",
     "No device passed false to setComUsed or setUsbUsed."},
    {"no-release-uncounted",
     u8"这个宿主框架不统计传给 setComUsed 和 setUsbUsed 的 false，这项检查已跳过。",
     "This host framework does not count the false passed to setComUsed and setUsbUsed; that "
     "check was skipped."},
    {"unloaded", u8"在初始化状态下卸载插件后，设备管理器中已没有这个读卡器。",
     "After the plug-in was unloaded while initialised, the device manager no longer holds the "
     "reader."},
    {"summary-ok", u8"{1} 项检查全部通过。", "All {1} checks passed."},
    {"summary-failed", u8"{1} 项检查中有 {2} 项失败。", "{2} of {1} checks failed."},
    {nullptr, nullptr, nullptr},
};

}  // namespace host_check
