<?xml version="1.0" encoding="iso-8859-1"?>
<!-- Postal addresses laid out as labels, three to a row, with room to cut them apart. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="iso-8859-1" indent="no"
              doctype-public="-//W3C//DTD HTML 4.01//EN"/>
  <!-- The placeholder player (id -1) of an empty report data file is no player. -->
  <xsl:variable name="players" select="document/players/player[normalize-space(information/id) != '-1']"/>
  <xsl:template match="/">
    <html>
      <head>
        <title>Addresslist space</title>
        <style type="text/css">
@page { size: A4; margin: 14mm 12mm; }
body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; font-size: 9.5pt; color: #1d2733;
       background: #ffffff; margin: 0 auto; padding: 6mm 4mm; max-width: 186mm; }
h1 { font-size: 17pt; margin: 0; color: #2f4f2f; letter-spacing: .01em; }
.sub { color: #5a6b7d; font-size: 8.5pt; margin: 1mm 0 5mm; padding-bottom: 2mm;
        border-bottom: 2px solid #2f4f2f; }
table { width: 100%; border-collapse: collapse; }
th { text-align: left; font-size: 7.5pt; text-transform: uppercase; letter-spacing: .05em;
      color: #2f4f2f; border-bottom: 1.5px solid #2f4f2f; padding: 1.2mm 1.5mm; }
td { padding: 1.2mm 1.5mm; border-bottom: 0.5px solid #d5dbe3; vertical-align: top; }
tr { page-break-inside: avoid; }
.name { font-weight: bold; }
.nick { color: #5a6b7d; font-style: italic; }
.num { text-align: right; width: 8mm; color: #2f4f2f; font-weight: bold; }
.muted { color: #7a8796; }
.empty { margin: 10mm 0; color: #7a8796; font-style: italic; }
.foot { margin-top: 6mm; font-size: 7.5pt; color: #7a8796; }
table.labels { border-collapse: separate; border-spacing: 3mm; table-layout: fixed; }
td.label { width: 33%; height: 30mm; border: 0.5px dashed #9aa8a0; padding: 4mm; font-size: 10pt; line-height: 1.35; }
td.label .country { text-transform: uppercase; font-size: 8.5pt; letter-spacing: .04em; }
        </style>
      </head>
      <body>
        <h1>Addresslist space</h1>
        <div class="sub"><xsl:value-of select="count($players)"/> addresses &#183; as of <xsl:value-of select="normalize-space(document/documentinformation/created/date-and-time)"/></div>
        <xsl:choose>
          <xsl:when test="count($players) = 0">
            <p class="empty">No players are chosen for reports yet. Use "Change The Active Data..." to choose them.</p>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="body"/>
          </xsl:otherwise>
        </xsl:choose>
        <div class="foot">Printed from Palvane</div>
      </body>
    </html>
  </xsl:template>
  <xsl:template name="body">

    <table class="labels">
      <xsl:for-each select="$players"><xsl:sort select="translate(normalize-space(name/lastname), '&amp;#', '~~')"/><xsl:sort select="translate(normalize-space(name/firstname), '&amp;#', '~~')"/>
        <xsl:if test="position() mod 3 = 1">
          <xsl:text disable-output-escaping="yes">&lt;tr&gt;</xsl:text>
        </xsl:if>
        <td class="label">
          <div><xsl:call-template name="v"><xsl:with-param name="of" select="name/firstname"/></xsl:call-template><xsl:if test="normalize-space(name/middlename)"><xsl:text> </xsl:text><xsl:call-template name="v"><xsl:with-param name="of" select="name/middlename"/></xsl:call-template></xsl:if><xsl:text> </xsl:text><xsl:call-template name="v"><xsl:with-param name="of" select="name/lastname"/></xsl:call-template></div>
          <div><xsl:call-template name="v"><xsl:with-param name="of" select="address/street"/></xsl:call-template></div>
          <div><xsl:call-template name="cityline"/></div>
          <div class="country"><xsl:call-template name="v"><xsl:with-param name="of" select="address/country"/></xsl:call-template></div>
        </td>
        <xsl:if test="position() mod 3 = 0 or position() = last()">
          <xsl:text disable-output-escaping="yes">&lt;/tr&gt;</xsl:text>
        </xsl:if>
      </xsl:for-each>
    </table>
  </xsl:template>

  <!-- Text values carry character references (&#0197;) that must reach the page as such. -->
  <xsl:template name="v">
    <xsl:param name="of"/>
    <xsl:value-of select="normalize-space($of)" disable-output-escaping="yes"/>
  </xsl:template>
  <xsl:template name="fullname">
    <span class="name"><xsl:call-template name="v"><xsl:with-param name="of" select="name/lastname"/></xsl:call-template>, <xsl:call-template name="v"><xsl:with-param name="of" select="name/firstname"/></xsl:call-template><xsl:if test="normalize-space(name/middlename)"><xsl:text> </xsl:text><xsl:call-template name="v"><xsl:with-param name="of" select="name/middlename"/></xsl:call-template></xsl:if></span>
  </xsl:template>
  <xsl:template name="cityline">
    <xsl:call-template name="v"><xsl:with-param name="of" select="address/zipcode"/></xsl:call-template><xsl:text> </xsl:text><xsl:call-template name="v"><xsl:with-param name="of" select="address/city"/></xsl:call-template><xsl:if test="normalize-space(address/state)"><xsl:text>, </xsl:text><xsl:call-template name="v"><xsl:with-param name="of" select="address/state"/></xsl:call-template></xsl:if>
  </xsl:template>
  <xsl:template name="born">
    <xsl:variable name="d" select="normalize-space(information/dateofbirth)"/>
    <xsl:if test="substring($d, 1, 4) != '0000' and string-length($d) = 10">
      <xsl:value-of select="concat(number(substring($d, 9, 2)), ' ')"/>
      <xsl:call-template name="month"><xsl:with-param name="m" select="number(substring($d, 6, 2))"/></xsl:call-template>
      <xsl:value-of select="concat(' ', substring($d, 1, 4))"/>
    </xsl:if>
  </xsl:template>
  <xsl:template name="month">
    <xsl:param name="m"/>
    <xsl:value-of select="substring('January  February March    April    May      June     July     August   SeptemberOctober  November December ', ($m - 1) * 9 + 1, 9)"/>
  </xsl:template>
</xsl:stylesheet>
