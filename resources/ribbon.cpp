// Ribbon resource 307: the application button, the look menu beside the tabs and the five
// categories with their panels and elements, in the order they are shown.

#include "resources/ribbon.h"

#include "platform/platform.h"
#include "resources/resource.h"

void RegisterProgramRibbon()
{
    using R = AfxRibbonRow;
    // clang-format off
    AfxRegisterRibbonResource(IDR_RIBBON, {
        {R::MainButton, 0, "QuillmereReader"},
        {R::TabElement, 0, "换肤中心"},
        {R::SubItem, 210, "Gray"},
        {R::SubItem, 205, "Windows 2000"},
        {R::SubItem, 207, "Windows XP"},
        {R::SubItem, 219, "Windows 7(&D)"},
        {R::SubItem, 206, "OfficeXP"},
        {R::SubItem, 208, "Office 2003"},
        {R::SubItem, 215, "Office 2007 (蓝色样式)(&B)"},
        {R::SubItem, 216, "Office 2007 (黑色样式)(&L)"},
        {R::SubItem, 217, "Office 2007 (银色样式)(&S)"},
        {R::SubItem, 218, "Office 2007 (水绿色样式)"},

        {R::Category, 0, "主页"},
        {R::Panel, 0, "窗口"},
        {R::Button, 32899, "播放列表"},
        {R::Button, 32814, "播放器"},
        {R::Panel, 0, "常用功能"},
        {R::Button, 32968, "跳过空白"},
        {R::Button, 32969, "词典窗口"},
        {R::SubItem, 33343, "使用本地词典"},
        {R::SubItem, 33344, "使用网络词典"},
        {R::Button, 32909, "启用点读"},
        {R::SubItem, 33348, "点读后暂停"},
        {R::SubItem, 33349, "点读后继续播放"},
        {R::Button, 33122, "鼠标取词"},
        {R::Panel, 0, "字幕微调"},
        {R::Button, 33151, "快进200毫秒"},
        {R::Button, 33152, "延迟200毫秒"},
        {R::Edit, 33337, "偏移量"},
        {R::Button, 33271, "保存"},
        {R::Panel, 0, "显示模式"},
        {R::Button, 33133, "字幕模式"},
        {R::Button, 33134, "段落模式"},
        {R::Button, 33256, "英汉对照"},
        {R::Panel, 0, "文本格式"},
        {R::FontComboBox, 32797, ""},
        {R::ComboBox, 32798, ""},
        {R::Button, 32795, "粗体"},
        {R::Button, 32785, "斜体"},
        {R::Button, 32786, "下划线"},
        {R::ColorButton, 32787, "字体颜色"},
        {R::ColorButton, 32788, "背景颜色"},
        {R::Button, 32792, "增加"},
        {R::Button, 32791, "减少"},

        {R::Category, 0, "播放列表"},
        {R::Panel, 0, "播放列表"},
        {R::Button, 33259, "英文"},
        {R::Button, 33260, "中文"},
        {R::Button, 33261, "简介"},
        {R::Panel, 0, "有无视频筛选"},
        {R::Button, 33066, "已下载"},
        {R::Button, 33064, "未下载"},
        {R::Panel, 0, "QOR演讲类别"},
        {R::Button, 33033, "全部"},
        {R::Button, 33034, "技术"},
        {R::Button, 33035, "娱乐"},
        {R::Button, 33036, "设计"},
        {R::Button, 33037, "科学"},
        {R::Button, 33038, "商业"},
        {R::Button, 33039, "全球问题"},
        {R::Button, 33040, "其他"},
        {R::Panel, 0, "排序"},
        {R::Button, 33042, "ID"},
        {R::Button, 33046, "演讲长度"},
        {R::Panel, 0, "检索"},
        {R::Button, 33067, "检索"},

        {R::Category, 0, "词汇管理"},
        {R::Panel, 0, "单词列表"},
        {R::Button, 33176, "本课单词"},

        {R::Category, 0, "口语练习"},
        {R::Panel, 0, "口语练习"},
        {R::Label, 0, "跟读练习"},

        {R::Category, 0, "配置"},
        {R::Panel, 0, "软件"},
        {R::Button, 33157, "更新软件"},
    });
    // clang-format on
}
